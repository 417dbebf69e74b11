#include "runtime/qt/start/windowless_platforms.h"

#include "runtime/qt/reports/fatal_messages.h"

#include <QGuiApplication>

#include <string>
#include <string_view>

namespace kestrovel::runtime::qt {
namespace {

struct WindowlessPlatform {
    std::string_view name; // as Qt names it
    std::string_view why;
};

// vkkhrdisplay takes a window of widgets, paints it into an image and never shows it.
constexpr WindowlessPlatform kWindowless[] = {
    {"vkkhrdisplay", "it shows Vulkan surfaces alone"},
};

} // namespace

void refuseWindowlessPlatforms() {
    const std::string platform = QGuiApplication::platformName().toStdString();
    for (const WindowlessPlatform& windowless : kWindowless) {
        if (platform == windowless.name) {
            endAsUnshowable(windowless.why);
        }
    }
}

} // namespace kestrovel::runtime::qt
