#pragma once
// The Linux desktop the program runs on, as far as the window's frame depends on it, read
// from the session's own XDG_CURRENT_DESKTOP; never asked of the user.

namespace kestrovel::runtime::qt {

enum class Desktop {
    gnome, // GNOME Shell or bare mutter: no taskbar; the overview and Alt+Tab list windows
    kde,   // KWin with Plasma's taskbar; Alt+Tab lists normal windows only
    other, // openbox, metacity, xfwm4, weston and the rest, and Windows
};

Desktop currentDesktop();

// How a desktop shows a tool window with no taskbar button, kept reachable: GNOME has no
// taskbar, so "no taskbar button" asks for nothing there, and both GNOME and KWin keep a
// utility window or one that skips the taskbar out of their window switchers.
struct ToolWindowKind {
    bool utilityType; // the window manager's utility type (Qt::Tool)
    bool skipTaskbar; // out of the taskbar
};
ToolWindowKind toolWindowKind(Desktop desktop);

// On GNOME's and KDE's Wayland sessions the program runs through XWayland, where the window
// manager draws the frame from the window's hints and keeps it off KDE's taskbar. Natively,
// Qt 6.4 draws its own title bar on GNOME, with minimise and maximise whatever the window
// asks, and KWin lists every Wayland window in its taskbar and minimises it for real.
// QT_QPA_PLATFORM or QT_WAYLAND_DECORATION still chooses otherwise. Before Qt starts.
void preferXWayland();

} // namespace kestrovel::runtime::qt
