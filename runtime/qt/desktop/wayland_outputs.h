#pragma once

namespace kestrovel::runtime::qt {

// What the Wayland session's compositor says, asked before Qt starts.
struct CompositorAnswer {
    // How far it scales its most scaled output: an output's pixels over its size in the
    // session's layout (2 for KWin at 200 %, 1.5 for GNOME at 150 % with fractional scaling).
    // A compositor scales an X client's window by as much, so through XWayland it would be
    // blurred. 1 where it lays outputs out in their pixels (GNOME's integer scales, whose X
    // clients scale themselves).
    double largestOutputScale = 1;
    // It offers what Qt's Wayland platform needs to show a window at all: a compositor, shared
    // memory buffers and xdg-shell toplevels.
    bool hostsNativeWindows = false;
};

// Asked of the compositor WAYLAND_DISPLAY names, within a second: a compositor that does not
// answer in time, or at all, is taken to scale nothing and host nothing. Never asked over a
// descriptor handed to the program in WAYLAND_SOCKET, which it would take and close.
CompositorAnswer askCompositor();

} // namespace kestrovel::runtime::qt
