#include "runtime/qt/application_setup.h"

#include "runtime/qt/form_window.h"

#include <QAccessibleWidget>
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

void configureApplication(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Kestrovel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrovel.Kestrovel"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QAccessible::installFactory(accessibleFormWindow);

    // A Helvetica-like face narrow enough for "10" beside its selector in 33 px.
    QFont ui(QStringLiteral("Nimbus Sans"));
    ui.setPointSizeF(8);
    application.setFont(ui);
}

} // namespace kestrovel::runtime::qt
