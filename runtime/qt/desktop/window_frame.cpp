#include "runtime/qt/desktop/window_frame.h"

#include <QGuiApplication>

namespace kestrovel::runtime::qt {

WindowFrame windowFrame(BorderStyle border, bool showInTaskbar, const Desktop& desktop,
                        bool nativeWayland) {
    const Qt::WindowFlags type = desktop.utilityType ? Qt::Tool : Qt::Window;
    Qt::WindowFlags flags = Qt::Window;
    switch (border) {
    case BorderStyle::fixedToolWindow:
        // A small title bar with a close button only; the fixed size comes from the window's
        // own, and on Windows the thin fixed border (no sizing border) from the last flag.
        // Where the program draws the frame, Qt is asked for none, and for no button beside
        // it: Qt drops the frameless hint beside any button hint.
        flags = nativeWayland ? type | Qt::FramelessWindowHint
                              : type | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
        break;
    }
    return {.flags = flags,
            .ownTitleBar = nativeWayland,
            .skipTaskbar = !showInTaskbar && desktop.skipTaskbar};
}

WindowFrame windowFrame(const WindowRecord& window, const Desktop& desktop) {
    return windowFrame(window.border, window.showInTaskbar, desktop,
                       QGuiApplication::platformName() == QLatin1String("wayland"));
}

} // namespace kestrovel::runtime::qt
