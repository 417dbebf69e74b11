// Prints the window's description as the desktop tests drive it from outside: the client
// area's size and every control's box in pixels of the client area, as JSON. The tests read
// the window's places from here, not from numbers of their own.

#include "program/frm_dice.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using kestrovel::program::frmDice;
using kestrovel::runtime::ControlRecord;
using kestrovel::runtime::pixels;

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

} // namespace

int main() {
    std::printf("{\"client\": {\"width\": %d, \"height\": %d},\n \"controls\": {",
                pixels(frmDice.window.clientWidth), pixels(frmDice.window.clientHeight));
    const char* separator = "\n";
    for (const ControlRecord& control : frmDice.controls) {
        const auto [left, top] = clientOrigin(control);
        std::printf("%s  \"%s\": {\"left\": %d, \"top\": %d, \"width\": %d, \"height\": %d}",
                    separator, std::string(control.name).c_str(), pixels(left), pixels(top),
                    pixels(control.width), pixels(control.height));
        separator = ",\n";
    }
    std::printf("\n}}\n");
}
