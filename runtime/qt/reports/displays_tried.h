#pragma once
// What the program tries to show its window on, from the variables that name a platform
// and a display, as a report says it: the Wayland socket "wayland-0" named by
// WAYLAND_DISPLAY, then the X display ":0" named by DISPLAY; the platform "eglfs" named by
// QT_QPA_PLATFORM.

#include <string>
#include <string_view>

namespace kestrovel::runtime::qt {

std::string displaysTried();

// What the window is shown on, once Qt runs on `platform` (as Qt names it: "xcb").
std::string displayInUse(std::string_view platform);

} // namespace kestrovel::runtime::qt
