#pragma once
// The Wayland objects behind Qt's own connection and window, for the requests Qt gives no
// public way to make. Each is null where Qt runs on no Wayland compositor. The only place
// that reads Qt's private headers.
// Qt workaround: 6.4.2 to 6.8.2 name no window's xdg_toplevel in public; 6.5 names the rest.

#include <QSize>
#include <QWindow>

#include <cstdint>

struct wl_display;
struct wl_seat;
struct xdg_toplevel;

namespace kestrovel::runtime::qt {

wl_display* qtWaylandDisplay();

// The seat of the last input event and that event's serial, which a request made in answer
// to it (a window menu) must carry.
wl_seat* qtLastInputSeat();
uint32_t qtLastInputSerial();

// The xdg-shell toplevel of a window that Qt has shown.
xdg_toplevel* qtToplevelOf(QWindow& window);

// A shown window's size in the compositor's coordinates, as Qt tells it to the compositor
// (QT_SCALE_FACTOR scales one into the other).
QSize qtCompositorSizeOf(QWindow& window);

} // namespace kestrovel::runtime::qt
