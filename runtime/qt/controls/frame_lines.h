#pragma once
// A frame's four sides drawn along the inside of a box, each a whole number of device pixels
// wide, the same for all four, at any scale: a one-pixel pen scaled by 1.25 or 1.5 lands one
// or two pixels wide depending on where a side falls.

#include <QColor>
#include <QPainter>
#include <QRect>

namespace kestrovel::runtime::qt {

// Sides `thickness` logical pixels wide, rounded down to whole device pixels (one at least).
void drawFrameLines(QPainter& painter, const QRect& box, const QColor& colour, int thickness);

} // namespace kestrovel::runtime::qt
