#include "runtime/qt/desktop/window_frame.h"

#include "runtime/qt/desktop/wayland_toplevel.h"

namespace kestrovel::runtime::qt {

WindowFrame windowFrame(bool showInTaskbar, const Desktop& desktop, Framer framer) {
    const Qt::WindowFlags type = desktop.utilityType ? Qt::Tool : Qt::Window;
    const bool ownTitleBar = framer == Framer::none;
    // A small title bar with a close button only; the fixed size comes from the window's own,
    // and on Windows the thin fixed border (no sizing border) from the last flag. Where the
    // program draws the frame, Qt is asked for none, and for no button beside it: Qt drops
    // the frameless hint beside any button hint.
    const Qt::WindowFlags flags =
        ownTitleBar ? type | Qt::FramelessWindowHint
                    : type | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    return {.flags = flags,
            .ownTitleBar = ownTitleBar,
            .skipTaskbar = !showInTaskbar && desktop.skipTaskbar,
            .takesCompositorsSize = framer != Framer::windowManager};
}

WindowFrame windowFrame(const WindowRecord& window, const Desktop& desktop) {
    Framer framer = Framer::windowManager;
    if (onWaylandCompositor()) {
        framer = compositorFramesWindows() ? Framer::waylandCompositor : Framer::none;
    }
    return windowFrame(window.showInTaskbar, desktop, framer);
}

} // namespace kestrovel::runtime::qt
