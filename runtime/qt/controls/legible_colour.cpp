#include "runtime/qt/controls/legible_colour.h"

#include <algorithm>
#include <cmath>

namespace kestrovel::runtime::qt {
namespace {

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

QColor legibleOn(const QColor& colour, const QColor& back, double least) {
    if (contrastRatio(colour, back) >= least) {
        return colour;
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, back) >= contrastRatio(white, back) ? black : white;
}

QColor outlineOn(const QColor& back, double least) {
    // From the fill's own shade towards the far end, a step at a time, until it reads.
    const bool light = contrastRatio(Qt::black, back) >= contrastRatio(Qt::white, back);
    for (int grey = light ? 255 : 0; grey >= 0 && grey <= 255; grey += light ? -1 : 1) {
        const QColor outline(grey, grey, grey);
        if (contrastRatio(outline, back) >= least) {
            return outline;
        }
    }
    return light ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace kestrovel::runtime::qt
