#pragma once
// What the program asks of the compositor, and tells it, for its window as a native Wayland
// client, over Qt's own connection. Where Qt runs on no Wayland compositor, each asks nothing
// and does nothing.

#include <QPoint>
#include <QWidget>

namespace kestrovel::runtime::qt {

// Whether a window in `state` must take the size a compositor configures: xdg-shell binds a
// window to it when maximised or fullscreen only. In any other state that size is a hint
// (normal, tiled: KWin's on leaving fullscreen, without its title bar) or a most (weston's
// resizing drag), and a fixed window keeps its own.
inline bool compositorSizeBinds(Qt::WindowStates state) {
    return state.testAnyFlags(Qt::WindowMaximized | Qt::WindowFullScreen);
}

#ifdef KESTROVEL_WAYLAND

// Whether Qt runs on a Wayland compositor. Once the QApplication exists.
bool onWaylandCompositor();

// Whether the compositor draws windows' frames when asked (xdg-decoration: KWin, sway); where
// it does not (GNOME, weston), the program draws its own title bar. Once the QApplication
// exists.
bool compositorFramesWindows();

// Tells the compositor the window keeps its fixed size, as Qt does, and lifts the window's
// own limits: xdg-shell obliges a window to take the size of a maximised or fullscreen
// state, which some compositors give a fixed window all the same (weston, sway), and a
// window that kept its size would end on the protocol error. Once the window is shown; the
// window itself keeps its size in the other states.
void fixSizeForCompositorOnly(QWidget& window);

// The compositor's menu for the window (move, always on top, close...) at `at` in the
// window, as a title bar's right click opens it: right after the press, whose serial it
// takes.
void showWindowMenu(QWidget& window, QPoint at);

#else

inline bool onWaylandCompositor() {
    return false;
}
inline bool compositorFramesWindows() {
    return false;
}
inline void fixSizeForCompositorOnly(QWidget&) {}
inline void showWindowMenu(QWidget&, QPoint) {}

#endif

} // namespace kestrovel::runtime::qt
