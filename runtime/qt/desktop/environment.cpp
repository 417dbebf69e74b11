#include "runtime/qt/desktop/environment.h"

#include "runtime/qt/desktop/desktops.h"
#ifdef KESTROVEL_WAYLAND
#include "runtime/qt/desktop/wayland_outputs.h"
#endif

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <system_error>

namespace kestrovel::runtime::qt {
namespace {

const char* const kSessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";
// Not a transport libdbus knows, so connecting fails at once, with nothing started.
const char* const kDisabled = "disabled:";

bool busAtStandardPlace() {
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return !runtimeDir.isEmpty() &&
           std::filesystem::is_socket(std::filesystem::path(runtimeDir.toStdString()) / "bus",
                                      error);
}

void preventSessionBusAutolaunch() {
    if (qEnvironmentVariableIsEmpty(kSessionBusVariable) && !busAtStandardPlace()) {
        qputenv(kSessionBusVariable, kDisabled);
    }
}

void stayReachableByScreenReaders() {
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }
}

void preferXWayland(const Desktop& desktop) {
    Session session{
        .wayland = qgetenv("XDG_SESSION_TYPE") == "wayland",
        .xDisplay = !qEnvironmentVariableIsEmpty("DISPLAY"),
        .platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
                          !qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION"),
    };
    if (!runsThroughXWayland(desktop, session)) {
        return;
    }
#ifdef KESTROVEL_WAYLAND
    // Asked of the compositor only where the answer can change the choice.
    const CompositorAnswer answer = askCompositor();
    session.outputScale = answer.largestOutputScale;
    session.nativeWindowsHosted = answer.hostsNativeWindows;
#endif
    if (runsThroughXWayland(desktop, session)) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

} // namespace

void prepareDesktopEnvironment(const Desktop& desktop) {
    preventSessionBusAutolaunch();
    stayReachableByScreenReaders();
    preferXWayland(desktop);
}

} // namespace kestrovel::runtime::qt
