#include "runtime/qt/desktop/x11_window_state.h"

#ifdef KESTROVEL_X11
#include "runtime/qt/desktop/x11_connection.h"
#endif

#include <QCoreApplication>

#include <utility>

namespace kestrovel::runtime::qt {

#ifdef KESTROVEL_X11
WindowStateWatch::WindowStateWatch(QWidget& window, std::function<void()> written)
    : window_(window), written_(std::move(written)) {
    xcb_connection_t* connection = qtX11Connection();
    if (connection == nullptr) {
        return;
    }
    wmState_ = internedAtom(connection, "WM_STATE");
    if (wmState_ != XCB_ATOM_NONE) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

bool WindowStateWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->atom == wmState_ && change->window == window_.internalWinId()) {
            // After Qt has handled the event.
            QMetaObject::invokeMethod(&window_, written_, Qt::QueuedConnection);
        }
    }
    return false;
}
#else
WindowStateWatch::WindowStateWatch(QWidget& window, std::function<void()> written)
    : window_(window), written_(std::move(written)) {}

bool WindowStateWatch::nativeEventFilter(const QByteArray&, void*, qintptr*) {
    return false;
}
#endif

} // namespace kestrovel::runtime::qt
