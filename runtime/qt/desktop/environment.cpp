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

// A file the environment names for the libraries to read before the window exists, and
// what becomes of it when it names a device instead: read, /dev/zero is an endless file that
// fontconfig and libXau would go on reading for ever.
struct NamedFile {
    const char* variable;
    const char* what;
    const char* insteadOfIt;
    const char* setAsideTo; // the value that stands for no such file; null: unset
};

constexpr NamedFile kNamedFiles[] = {
    {"FONTCONFIG_FILE", "font configuration", "the system's font configuration is used", nullptr},
    {"XAUTHORITY", "X authority file", "no authority is offered to the X server", ""},
};

void setAsideDevicesNamedAsFiles() {
    for (const NamedFile& named : kNamedFiles) {
        const QByteArray path = qgetenv(named.variable);
        std::error_code error;
        const auto status = std::filesystem::status(path.toStdString(), error);
        if (path.isEmpty() || error ||
            (!std::filesystem::is_character_file(status) &&
             !std::filesystem::is_block_file(status))) {
            continue;
        }
        qWarning("%s names %s, a device, not a %s: %s.", named.variable, path.constData(),
                 named.what, named.insteadOfIt);
        if (named.setAsideTo != nullptr) {
            qputenv(named.variable, named.setAsideTo);
        } else {
            qunsetenv(named.variable);
        }
    }
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
void stayReachableByScreenReaders() {
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }
}
#endif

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
    setAsideDevicesNamedAsFiles();
    preventSessionBusAutolaunch();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    stayReachableByScreenReaders();
#endif
    preferXWayland(desktop);
}

} // namespace kestrovel::runtime::qt
