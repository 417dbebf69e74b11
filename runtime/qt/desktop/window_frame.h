#pragma once
// How the program's window is framed on the desktop it runs on, decided once, as the window
// is built, from the desktop's row and the display server Qt has started on; the window only
// applies it.

#include "runtime/qt/desktop/desktops.h"
#include "runtime/window_description.h"

#include <QWidget>

namespace kestrovel::runtime::qt {

struct WindowFrame {
    Qt::WindowFlags flags;
    bool ownTitleBar; // a native Wayland client, which no compositor frames (title_bar.h)
    bool skipTaskbar; // kept off the taskbar by asking the X11 window manager
};

WindowFrame windowFrame(BorderStyle border, bool showInTaskbar, const Desktop& desktop,
                        bool nativeWayland);
// On the display server Qt runs on; once the QApplication exists.
WindowFrame windowFrame(const WindowRecord& window, const Desktop& desktop);

// Puts a new window where the desktop puts one whose program names no place: on Windows,
// cascaded from the last (windows_place.cpp); elsewhere the window manager places it.
#ifdef _WIN32
void placeAsTheDesktopDoes(QWidget& window);
#else
inline void placeAsTheDesktopDoes(QWidget&) {}
#endif

} // namespace kestrovel::runtime::qt
