#include "runtime/qt/accessibility/late_bridge.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace kestrovel::runtime::qt {

ActiveWindowToLateBridge::ActiveWindowToLateBridge() {
    QAccessible::installActivationObserver(this);
}

ActiveWindowToLateBridge::~ActiveWindowToLateBridge() {
    QAccessible::removeActivationObserver(this);
}

void ActiveWindowToLateBridge::accessibilityActiveChanged(bool active) {
    if (!active) {
        return;
    }
    // Qt's bridge says it is active before it registers the application and learns what the
    // listeners want to hear: told once that is done.
    QTimer::singleShot(0, this, [] {
        QWidget* window = QApplication::activeWindow();
        if (window == nullptr) {
            return;
        }
        QAccessible::State activated;
        activated.active = true;
        QAccessibleStateChangeEvent activation(window, activated);
        QAccessible::updateAccessibility(&activation);
        QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
        QAccessibleEvent focused(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    });
}

} // namespace kestrovel::runtime::qt
