#include "runtime/qt/application_setup.h"

#include "runtime/qt/accessibility.h"
#include "runtime/qt/text.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace kestrovel::runtime::qt {

void configureApplication(const ProgramDescription& program) {
    QApplication::setApplicationName(toQString(program.name));
    QGuiApplication::setDesktopFileName(toQString(program.desktopId));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installAccessibleInterfaces();

#ifdef _WIN32
    // Windows' own user-interface face, at the 8 points the layout was drawn for.
    QFont ui = QApplication::font();
#else
    // A Helvetica-like face narrow enough for "10" beside its selector in 33 px.
    QFont ui(QStringLiteral("Nimbus Sans"));
#endif
    ui.setPointSizeF(8);
    QApplication::setFont(ui);
}

} // namespace kestrovel::runtime::qt
