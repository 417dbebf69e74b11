#pragma once
// The Linux desktop the program runs on, as far as the window's frame and the choice of
// display server depend on it: one row a desktop, found by the session's own
// XDG_CURRENT_DESKTOP, never asked of the user.

#include <array>
#include <string_view>

namespace kestrovel::runtime::qt {

// How a desktop shows a fixed tool window with no taskbar button and keeps it reachable.
struct Desktop {
    std::string_view name; // as XDG_CURRENT_DESKTOP names it, lower case
    bool utilityType;      // the window manager's utility type (Qt::Tool)
    bool skipTaskbar;      // kept off the taskbar
    bool throughXWayland;  // on the desktop's Wayland session, through XWayland, unscaled
};

// GNOME has no taskbar, so "no taskbar button" asks for nothing there, and both GNOME and
// KWin keep a utility window out of their window switchers: a normal window is the way back
// to a covered one. On their Wayland sessions Qt would draw its own title bar with minimise
// and maximise (GNOME), or KWin would list the window in its taskbar and minimise it for real
// (KDE); through XWayland the window manager draws the frame from the hints.
// Qt workaround: 6.4.2 to 6.8.2 (Qt Wayland's bradient, no skip-taskbar flag); see title_bar.h.
inline constexpr auto kDesktops = std::to_array<Desktop>({
    {.name = "gnome", .utilityType = false, .skipTaskbar = false, .throughXWayland = true},
    {.name = "gnome-classic", .utilityType = false, .skipTaskbar = false, .throughXWayland = true},
    {.name = "mutter", .utilityType = false, .skipTaskbar = false, .throughXWayland = true},
    {.name = "kde", .utilityType = false, .skipTaskbar = true, .throughXWayland = true},
});
// openbox, metacity, xfwm4, weston and the rest, and Windows.
inline constexpr Desktop kOtherDesktop{
    .name = "", .utilityType = true, .skipTaskbar = true, .throughXWayland = false};

// The row of a colon-separated XDG_CURRENT_DESKTOP, most specific first ("ubuntu:GNOME").
const Desktop& desktopNamed(std::string_view currentDesktop);
const Desktop& currentDesktop();

// What the session offers and what the user chose, for the choice of display server.
struct Session {
    bool wayland;        // XDG_SESSION_TYPE is "wayland"
    bool xDisplay;       // DISPLAY names an X server (XWayland)
    bool platformChosen; // QT_QPA_PLATFORM or QT_WAYLAND_DECORATION is set
    // How far the compositor scales an X client's window (wayland_outputs.h): above 1, through
    // XWayland the window would be blurred, and natively it is drawn at the output's scale,
    // where the compositor can show a native window at all.
    double outputScale = 1;
    bool nativeWindowsHosted = false;
};
bool runsThroughXWayland(const Desktop& desktop, Session session);

} // namespace kestrovel::runtime::qt
