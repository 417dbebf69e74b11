#include "runtime/qt/system_colours.h"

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

constexpr std::array<SystemColour, 5> kSystemColours{{
    {system_colour::windowBackground, QPalette::Base},
    {system_colour::windowText, QPalette::Text},
    {system_colour::highlightedText, QPalette::HighlightedText},
    {system_colour::buttonFace, QPalette::Button},
    {system_colour::buttonText, QPalette::ButtonText},
}};

QPalette::ColorRole schemeRole(std::uint32_t index) {
    const auto* found = std::ranges::find(kSystemColours, index, &SystemColour::index);
    if (found == kSystemColours.end()) {
        throw RuntimeError(ErrorNumber::badDescription,
                           "unknown system colour " + std::to_string(index));
    }
    return found->role;
}

void setFixed(QWidget& widget, QPalette::ColorRole role, std::uint32_t rgb) {
    QPalette palette = widget.palette();
    palette.setColor(role, QColor::fromRgb(rgb));
    widget.setPalette(palette);
}

} // namespace

void setBackColour(QWidget& widget, const Colour& colour) {
    switch (colour.source) {
    case Colour::Source::kindStandard:
        return;
    case Colour::Source::system:
        widget.setBackgroundRole(schemeRole(colour.value));
        return;
    case Colour::Source::fixed:
        setFixed(widget, widget.backgroundRole(), colour.value);
        return;
    }
}

void setForeColour(QWidget& widget, const Colour& colour) {
    switch (colour.source) {
    case Colour::Source::kindStandard:
        return;
    case Colour::Source::system:
        widget.setForegroundRole(schemeRole(colour.value));
        return;
    case Colour::Source::fixed:
        setFixed(widget, widget.foregroundRole(), colour.value);
        return;
    }
}

} // namespace kestrovel::runtime::qt
