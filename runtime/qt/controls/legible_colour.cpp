#include "runtime/qt/controls/legible_colour.h"

#include <algorithm>
#include <cmath>

namespace kestrovel::runtime::qt {
namespace {

constexpr double kLeastContrast = 4.5; // WCAG 2.x level AA for normal text

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour) {
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legibleOn(const QColor& text, const QColor& back) {
    if (contrastRatio(text, back) >= kLeastContrast) {
        return text;
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, back) >= contrastRatio(white, back) ? black : white;
}

} // namespace kestrovel::runtime::qt
