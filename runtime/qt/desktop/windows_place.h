#pragma once

#include <QWidget>

namespace kestrovel::runtime::qt {

// Puts a new window where the desktop puts one whose program names no place: on Windows,
// cascaded from the last; elsewhere the window manager places it.
#ifdef _WIN32
void placeAsTheDesktopDoes(QWidget& window);
#else
inline void placeAsTheDesktopDoes(QWidget&) {}
#endif

} // namespace kestrovel::runtime::qt
