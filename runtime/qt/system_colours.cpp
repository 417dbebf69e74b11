#include "runtime/qt/system_colours.h"

#include "runtime/runtime_error.h"

#include <QEvent>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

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

class ColourBinding final : public QObject {
public:
    ColourBinding(QWidget& widget, std::vector<RoleColour> colours)
        : QObject(&widget), widget_(widget), colours_(std::move(colours)) {
        for (const RoleColour& bound : colours_) {
            if (bound.colour.source == Colour::Source::system) {
                schemeRole(bound.colour.value);
            }
        }
        apply();
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::ApplicationPaletteChange) {
            apply();
        }
        return false;
    }

private:
    void apply() {
        const QPalette scheme = QGuiApplication::palette();
        QPalette palette = widget_.palette();
        for (const RoleColour& bound : colours_) {
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                palette.setColor(group, bound.role, resolve(bound.colour, scheme, group));
            }
        }
        widget_.setPalette(palette);
    }

    static QColor resolve(const Colour& colour, const QPalette& scheme,
                          QPalette::ColorGroup group) {
        if (colour.source == Colour::Source::fixed) {
            return QColor::fromRgb(colour.value);
        }
        return scheme.color(group, schemeRole(colour.value));
    }

    QWidget& widget_;
    std::vector<RoleColour> colours_;
};

} // namespace

void bindColours(QWidget& widget, std::vector<RoleColour> colours) {
    if (!colours.empty()) {
        new ColourBinding(widget, std::move(colours)); // owned by the widget
    }
}

} // namespace kestrovel::runtime::qt
