#include "runtime/qt/desktop.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace kestrovel::runtime::qt {

Desktop currentDesktop() {
    // A colon-separated list, most specific first ("ubuntu:GNOME", "KDE").
    for (const QByteArray& name : qgetenv("XDG_CURRENT_DESKTOP").toLower().split(':')) {
        if (name == "gnome" || name == "gnome-classic" || name == "mutter") {
            return Desktop::gnome;
        }
        if (name == "kde") {
            return Desktop::kde;
        }
    }
    return Desktop::other;
}

ToolWindowKind toolWindowKind(Desktop desktop) {
    switch (desktop) {
    case Desktop::gnome:
        return {.utilityType = false, .skipTaskbar = false};
    case Desktop::kde:
        return {.utilityType = false, .skipTaskbar = true};
    case Desktop::other:
        break;
    }
    return {.utilityType = true, .skipTaskbar = true};
}

void preferXWayland() {
    if (currentDesktop() != Desktop::other && qgetenv("XDG_SESSION_TYPE") == "wayland" &&
        !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

} // namespace kestrovel::runtime::qt
