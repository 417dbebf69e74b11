#include "runtime/qt/reports/displays_tried.h"

#include <cstdlib>

namespace kestrovel::runtime::qt {
namespace {

std::string named(const char* variable, const char* what) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') {
        return {};
    }
    return std::string(what) + " \"" + value + "\" named by " + variable;
}

} // namespace

std::string displaysTried() {
    const std::string wayland = named("WAYLAND_DISPLAY", "the Wayland socket");
    const std::string x11 = named("DISPLAY", "the X display");
    if (wayland.empty() && x11.empty()) {
        return "neither DISPLAY nor WAYLAND_DISPLAY names one";
    }
    if (wayland.empty() || x11.empty()) {
        return wayland + x11;
    }
    return wayland + ", then " + x11;
}

} // namespace kestrovel::runtime::qt
