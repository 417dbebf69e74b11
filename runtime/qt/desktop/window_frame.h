#pragma once
// How the program's window, a fixed tool window, is framed on the desktop it runs on, decided once,
// as the window is built, from the desktop's row and the display server Qt has started on; the
// window only applies it.

#include "runtime/qt/desktop/desktops.h"
#include "runtime/window_description.h"

#include <Qt>

namespace kestrovel::runtime::qt {

// Who draws the window's frame: the window manager (X11, Windows) from the window's hints; on
// Wayland the compositor where it frames windows when asked (KWin, sway), or else no one.
enum class Framer { windowManager, waylandCompositor, none };

struct WindowFrame {
    Qt::WindowFlags flags;
    bool ownTitleBar; // drawn by the program where no one else frames it (title_bar.h)
    bool skipTaskbar; // kept off the taskbar by asking the X11 window manager
    // A native Wayland client takes whatever size the compositor configures for a maximised,
    // fullscreen or tiled state, showing the form at its size in the middle.
    bool takesCompositorsSize;
};

WindowFrame windowFrame(bool showInTaskbar, const Desktop& desktop, Framer framer);
// On the display server Qt runs on; once the QApplication exists.
WindowFrame windowFrame(const WindowRecord& window, const Desktop& desktop);

} // namespace kestrovel::runtime::qt
