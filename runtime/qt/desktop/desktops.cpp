#include "runtime/qt/desktop/desktops.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <string>

namespace kestrovel::runtime::qt {

const Desktop& desktopNamed(std::string_view currentDesktop) {
    while (!currentDesktop.empty()) {
        const std::string_view::size_type colon = currentDesktop.find(':');
        std::string name(currentDesktop.substr(0, colon));
        std::ranges::transform(name, name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto* row = std::ranges::find(kDesktops, name, &Desktop::name);
        if (row != kDesktops.end()) {
            return *row;
        }
        currentDesktop.remove_prefix(colon == std::string_view::npos ? currentDesktop.size()
                                                                     : colon + 1);
    }
    return kOtherDesktop;
}

const Desktop& currentDesktop() {
    return desktopNamed(qgetenv("XDG_CURRENT_DESKTOP").toStdString());
}

bool runsThroughXWayland(const Desktop& desktop, Session session) {
    return desktop.throughXWayland && session.wayland && session.xDisplay &&
           !session.platformChosen && (session.outputScale <= 1 || !session.nativeWindowsHosted);
}

} // namespace kestrovel::runtime::qt
