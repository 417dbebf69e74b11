#include "runtime/qt/desktop/x11_window_state.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <utility>

#ifdef KESTROVEL_X11
#include <xcb/xcb.h>
#endif

namespace kestrovel::runtime::qt {

#ifdef KESTROVEL_X11
WindowStateWatch::WindowStateWatch(QWidget& window, std::function<void()> written)
    : window_(window), written_(std::move(written)) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    const auto cookie = xcb_intern_atom(connection, 0, 8, "WM_STATE");
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    wmState_ = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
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
