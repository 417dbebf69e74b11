#pragma once
// Colours that stay readable: a scheme's colour drawn on a fixed fill can vanish (a dark
// scheme's light text on white), so what is drawn on a fill is checked against it.

#include <QColor>

namespace kestrovel::runtime::qt {

// WCAG 2.x contrast ratio of two colours, from 1 (none) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// WCAG 2.x's least contrast for normal text, and for the parts of a control that are not
// text (a selector's circle, its dot, a focus cue).
inline constexpr double kTextContrast = 4.5;
inline constexpr double kNonTextContrast = 3.0;

// `colour` where it contrasts with `back` by at least `least`; otherwise black or white,
// whichever contrasts more.
QColor legibleOn(const QColor& colour, const QColor& back, double least = kTextContrast);

// A grey that contrasts with `back` by at least `least`, as light as that allows on a light
// fill and as dark as it allows on a dark one: a control's outline.
QColor outlineOn(const QColor& back, double least);

} // namespace kestrovel::runtime::qt
