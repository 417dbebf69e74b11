/*
 * Words the environment's platform and display variables as a phrase for a report line.
 * displaysTried() lists the candidates in order, joined by ", then ", while displayInUse() words a
 * single platform; both go through platformTried() for a named platform. The variables are read
 * afresh on each call.
 */
#include "runtime/qt/reports/displays_tried.h"

#include <cstdlib>
#include <string_view>

namespace kestrovel::runtime::qt {
namespace {

// Unset and empty look alike to callers. The view points into the environment, so it must be used
// before the variable changes.
std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// An empty result means the variable names nothing, which callers test for.
std::string named(const char* name, const char* what) {
    const std::string_view value = variable(name);
    return value.empty() ? std::string()
                         : std::string(what) + " \"" + std::string(value) + "\" named by " + name;
}

std::string xDisplay() {
    const std::string display = named("DISPLAY", "the X display");
    return display.empty() ? "no X display, as DISPLAY names none" : display;
}

std::string waylandDisplay() {
    // An already connected socket handed over here takes precedence over WAYLAND_DISPLAY.
    const std::string_view socket = variable("WAYLAND_SOCKET");
    if (!socket.empty()) {
        return "the Wayland connection \"" + std::string(socket) +
               "\" handed over in WAYLAND_SOCKET";
    }
    const std::string display = named("WAYLAND_DISPLAY", "the Wayland socket");
    return display.empty() ? "the Wayland socket \"wayland-0\", as WAYLAND_DISPLAY names none"
                           : display;
}

// What a platform of QT_QPA_PLATFORM's list ("name" or "name:options") shows a window on.
std::string platformTried(std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find(':'));
    if (name == "xcb") {
        return xDisplay();
    }
    // By prefix, so that "wayland-egl" counts too.
    if (name.starts_with("wayland")) {
        return waylandDisplay();
    }
    return "the platform \"" + std::string(name) + "\" named by QT_QPA_PLATFORM";
}

} // namespace

// Qt tries the platforms QT_QPA_PLATFORM lists, in order; where it lists none, the Wayland
// socket and then the X display that the environment names.
std::string displaysTried() {
    const std::string_view platforms = variable("QT_QPA_PLATFORM");
    std::string tried;
    for (std::string_view rest = platforms; !rest.empty();) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        // On the last entry `end` is npos, and npos + 1 wraps to 0: without this case the loop
        // would never end.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Empty entries are skipped: ";xcb;" gives the X display alone.
        if (!entry.empty()) {
            tried += (tried.empty() ? "" : ", then ") + platformTried(entry);
        }
    }
    if (!tried.empty()) {
        return tried;
    }
    // Reached when the list holds only separators, such as ";".
    if (!platforms.empty()) {
        return "QT_QPA_PLATFORM \"" + std::string(platforms) + "\" names no platform";
    }
    const std::string wayland = named("WAYLAND_DISPLAY", "the Wayland socket");
    const std::string x11 = named("DISPLAY", "the X display");
    if (wayland.empty() && x11.empty()) {
        return "neither DISPLAY nor WAYLAND_DISPLAY names one";
    }
    // At least one is empty, so joining them yields the other alone.
    if (wayland.empty() || x11.empty()) {
        return wayland + x11;
    }
    return wayland + ", then " + x11;
}

std::string displayInUse(std::string_view platform) {
    return platformTried(platform);
}

} // namespace kestrovel::runtime::qt
