#pragma once
// Text colours that stay readable: a scheme's text colour drawn on a fixed fill can vanish
// (a dark scheme's light text on white), so captions on a fill are checked against it.

#include <QColor>

namespace kestrovel::runtime::qt {

// WCAG 2.x contrast ratio of two colours, from 1 (none) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// `text` where it contrasts with `back` by at least 4.5:1; otherwise black or white,
// whichever contrasts more.
QColor legibleOn(const QColor& text, const QColor& back);

} // namespace kestrovel::runtime::qt
