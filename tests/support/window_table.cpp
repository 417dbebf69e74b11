// Prints what the desktop tests drive from outside, as JSON: the window's client area and
// every control's box in pixels of the client area, with its caption; the program's own title bar,
// where it draws one, with its close button's box in the same pixels (above the client area, so its
// top is negative); and each desktop's row, by the name XDG_CURRENT_DESKTOP gives it. The
// tests read these from here, not from numbers of their own.

#include "program/frm_dice.h"
#include "runtime/qt/desktop/desktops.h"
#include "runtime/qt/window/title_bar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using kestrovel::program::frmDice;
using kestrovel::runtime::ControlRecord;
using kestrovel::runtime::pixels;
using kestrovel::runtime::qt::Desktop;
using kestrovel::runtime::qt::TitleBar;

// A control's left and top in its container's, made the client area's.
std::pair<int, int> clientOrigin(const ControlRecord& control) {
    const auto container =
        std::ranges::find(frmDice.controls, control.container, &ControlRecord::name);
    if (container == frmDice.controls.end()) {
        return {control.left, control.top};
    }
    const auto [left, top] = clientOrigin(*container);
    return {left + control.left, top + control.top};
}

void printBox(int left, int top, int width, int height, std::string_view more = {}) {
    std::printf("{\"left\": %d, \"top\": %d, \"width\": %d, \"height\": %d%s}", left, top, width,
                height, std::string(more).c_str());
}

const char* boolean(bool value) {
    return value ? "true" : "false";
}

void printRow(const Desktop& desktop) {
    std::printf("{\"utilityType\": %s, \"skipTaskbar\": %s, \"throughXWayland\": %s}",
                boolean(desktop.utilityType), boolean(desktop.skipTaskbar),
                boolean(desktop.throughXWayland));
}

} // namespace

int main() {
    const int width = pixels(frmDice.window.clientWidth);
    std::printf("{\"client\": {\"width\": %d, \"height\": %d},\n \"controls\": {", width,
                pixels(frmDice.window.clientHeight));
    const char* separator = "\n";
    for (const ControlRecord& control : frmDice.controls) {
        const auto [left, top] = clientOrigin(control);
        std::printf("%s  \"%s\": ", separator, std::string(control.name).c_str());
        // Captions are plain words: nothing in them needs escaping in JSON.
        printBox(pixels(left), pixels(top), pixels(control.width), pixels(control.height),
                 ", \"caption\": \"" + std::string(control.caption) + "\"");
        separator = ",\n";
    }
    const QRect close = TitleBar::closeButtonIn(width);
    std::printf("\n },\n \"ownTitleBar\": {\"height\": %d, \"closeButton\": ", TitleBar::kHeight);
    printBox(close.left(), close.top() - TitleBar::kHeight, close.width(), close.height());
    std::printf("},\n \"desktops\": {");
    separator = "\n";
    for (const Desktop& desktop : kestrovel::runtime::qt::kDesktops) {
        std::printf("%s  \"%s\": ", separator, std::string(desktop.name).c_str());
        printRow(desktop);
        separator = ",\n";
    }
    std::printf("\n },\n \"otherDesktop\": ");
    printRow(kestrovel::runtime::qt::kOtherDesktop);
    std::printf("\n}\n");
}
