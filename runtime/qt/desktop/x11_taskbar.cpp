#include "runtime/qt/desktop/x11_taskbar.h"

#ifdef KESTROVEL_X11
#include "runtime/qt/desktop/x11_connection.h"
#endif

namespace kestrovel::runtime::qt {

#ifdef KESTROVEL_X11
void skipTaskbar(QWidget& window) {
    xcb_connection_t* connection = qtX11Connection();
    if (connection == nullptr) {
        return;
    }
    const xcb_atom_t state = internedAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = internedAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) {
        return;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), state, XCB_ATOM_ATOM, 32, 1,
                        &skip);
    xcb_flush(connection);
}
#else
void skipTaskbar(QWidget&) {}
#endif

} // namespace kestrovel::runtime::qt
