#include "runtime/qt/application_setup.h"

#include <QFont>
#include <QStyleFactory>

namespace kestrovel::runtime::qt {

void configureApplication(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Kestrovel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrovel.Kestrovel"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // A Helvetica-like face narrow enough for "10" beside its selector in 33 px.
    QFont ui(QStringLiteral("Nimbus Sans"));
    ui.setPointSizeF(8);
    application.setFont(ui);
}

} // namespace kestrovel::runtime::qt
