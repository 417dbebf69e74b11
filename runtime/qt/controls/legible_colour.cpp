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
    // The luminance that gives `least` against the fill, on the far side of it from the fill,
    // turned back into a grey; a step further wherever rounding fell short of it. Worked out,
    // not searched for: every option works it out at every paint.
    const bool light = contrastRatio(Qt::black, back) >= contrastRatio(Qt::white, back);
    const double fill = relativeLuminance(back);
    const double wanted = light ? (fill + 0.05) / least - 0.05 : least * (fill + 0.05) - 0.05;
    if (wanted <= 0.0 || wanted >= 1.0) {
        return light ? QColor(Qt::black) : QColor(Qt::white);
    }
    const double encoded =
        wanted <= 0.0031308 ? 12.92 * wanted : 1.055 * std::pow(wanted, 1 / 2.4) - 0.055;
    const int step = light ? -1 : 1;
    int grey = light ? static_cast<int>(std::floor(encoded * 255))
                     : static_cast<int>(std::ceil(encoded * 255));
    while (grey > 0 && grey < 255 && contrastRatio(QColor(grey, grey, grey), back) < least) {
        grey += step;
    }
    return QColor(grey, grey, grey);
}

} // namespace kestrovel::runtime::qt
