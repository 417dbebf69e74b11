#include "runtime/qt/controls/colours.h"

#include "runtime/runtime_error.h"

#include <QPalette>

#include <algorithm>
#include <array>
#include <string>

namespace kestrovel::runtime::qt {
namespace {

struct SystemColour {
    std::uint32_t index;
    QPalette::ColorRole role;
};

constexpr auto kSystemColours = std::to_array<SystemColour>({
    {system_colour::windowBackground, QPalette::Base},
    {system_colour::windowText, QPalette::Text},
    {system_colour::highlightedText, QPalette::HighlightedText},
});

QPalette::ColorRole schemeRole(std::uint32_t index) {
    const auto* found = std::ranges::find(kSystemColours, index, &SystemColour::index);
    if (found == kSystemColours.end()) {
        throw RuntimeError(ErrorNumber::badDescription,
                           "unknown system colour " + std::to_string(index));
    }
    return found->role;
}

} // namespace

void setColour(QWidget& widget, Layer layer, const Colour& colour) {
    switch (colour.source) {
    case Colour::Source::kindStandard:
        return;
    case Colour::Source::system: {
        const QPalette::ColorRole role = schemeRole(colour.value);
        layer == Layer::back ? widget.setBackgroundRole(role) : widget.setForegroundRole(role);
        return;
    }
    case Colour::Source::fixed: {
        QPalette palette = widget.palette();
        palette.setColor(layer == Layer::back ? widget.backgroundRole() : widget.foregroundRole(),
                         QColor::fromRgb(colour.value));
        widget.setPalette(palette);
        return;
    }
    }
}

} // namespace kestrovel::runtime::qt
