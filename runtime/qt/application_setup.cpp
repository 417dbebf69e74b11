#include "runtime/qt/application_setup.h"

#include "runtime/qt/form_window.h"
#include "runtime/qt/text.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace kestrovel::runtime::qt {
namespace {

// Assistive technology should see the program's window as a window (a frame), not as the
// filler Qt reports for a plain top-level widget.
QAccessibleInterface* accessibleFormWindow(const QString&, QObject* object) {
    auto* window = dynamic_cast<FormWindow*>(object);
    return window != nullptr ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

} // namespace

void configureApplication(const ProgramDescription& program) {
    QApplication::setApplicationName(toQString(program.name));
    QGuiApplication::setDesktopFileName(toQString(program.desktopId));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QAccessible::installFactory(accessibleFormWindow);

    // A Helvetica-like face narrow enough for "10" beside its selector in 33 px.
    QFont ui(QStringLiteral("Nimbus Sans"));
    ui.setPointSizeF(8);
    QApplication::setFont(ui);
}

} // namespace kestrovel::runtime::qt
