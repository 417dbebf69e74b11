#include "runtime/qt/desktop/environment.h"

#include "runtime/qt/desktop/desktops.h"
#ifdef KESTROVEL_WAYLAND
#include "runtime/qt/desktop/wayland_outputs.h"
#endif

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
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
// what becomes of it when it names something they would never finish reading: a device
// (/dev/zero is endless), a pipe or a socket (opening one waits for a writer, for ever), or
// a file far larger than any such file is (a sparse file of 50 GB kept a core busy).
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

constexpr std::uintmax_t kLargestNamedFile = std::uintmax_t{16} << 20; // as the warning says

// What the file is instead of a file to read, or null where it is one (a folder too:
// fontconfig reads the configuration files in it).
const char* unreadableKind(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) {
        return nullptr; // missing or out of reach: the library says so itself
    }
    switch (status.type()) {
    case fs::file_type::character:
    case fs::file_type::block:
        return "a device";
    case fs::file_type::fifo:
        return "a pipe";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::regular:
        return fs::file_size(path, error) > kLargestNamedFile && !error
                   ? "a file of more than 16 MiB"
                   : nullptr;
    default:
        return nullptr;
    }
}

void setAsideUnreadableNamedFiles() {
    for (const NamedFile& named : kNamedFiles) {
        const QByteArray path = qgetenv(named.variable);
        const char* kind = path.isEmpty() ? nullptr : unreadableKind(path.toStdString());
        if (kind == nullptr) {
            continue;
        }
        qWarning("%s names %s, %s, not a %s: %s.", named.variable, path.constData(), kind,
                 named.what, named.insteadOfIt);
        if (named.setAsideTo != nullptr) {
            qputenv(named.variable, named.setAsideTo);
        } else {
            qunsetenv(named.variable);
        }
    }
}

// Scale settings a user can mistype, each with the values a screen can have: Qt takes any
// number, and a scale of 100 or -1 crashed it, 0, nan or inf left it with no window, for
// ever, and a DPI of 100000 made a window of 32767 x 32767 pixels whose first paint never
// ended.
struct ScaleSetting {
    const char* variable;
    double least;
    double most;
};

constexpr ScaleSetting kScaleSettings[] = {
    {"QT_SCALE_FACTOR", 0.25, 8.0},
    {"QT_FONT_DPI", 24.0, 960.0},
};

void setAsideImpossibleScales() {
    for (const ScaleSetting& setting : kScaleSettings) {
        const QByteArray value = qgetenv(setting.variable);
        if (value.isEmpty()) {
            continue;
        }
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (isNumber && number >= setting.least && number <= setting.most) {
            continue;
        }
        qWarning("%s is %s, not a screen's (%g to %g): it is not used.", setting.variable,
                 value.constData(), setting.least, setting.most);
        qunsetenv(setting.variable);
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
    setAsideUnreadableNamedFiles();
    setAsideImpossibleScales();
    preventSessionBusAutolaunch();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    stayReachableByScreenReaders();
#endif
    preferXWayland(desktop);
}

} // namespace kestrovel::runtime::qt
