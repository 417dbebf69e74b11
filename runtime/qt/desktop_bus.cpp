#include "runtime/qt/desktop_bus.h"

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

} // namespace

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

} // namespace kestrovel::runtime::qt
