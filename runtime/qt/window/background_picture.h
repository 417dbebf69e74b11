#pragma once
// The window's background picture, held as its JPEG file alone: each paint decodes the rows
// it covers again and draws them a strip at a time, so that no decoded copy stays beside
// what the window's own backing store holds. On a screen of another scale than the
// picture's, each strip also carries a few of its neighbours' rows, so that where the smooth
// scaling of one strip meets the next both draw the same pixels.

#include "runtime/qt/window/jpeg_rows.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace kestrovel::runtime::qt {

class BackgroundPicture {
public:
    // The picture in the resource at `path`, drawn at `scale` picture pixels to a logical
    // pixel. Reads it through once; raises RuntimeError where it is missing or damaged.
    BackgroundPicture(const QString& path, qreal scale);

    // Draws what lies within `area` of the picture placed with its top-left corner at `at`.
    void draw(QPainter& painter, const QPoint& at, const QRect& area) const;

    // The colour `area` of the picture (in its logical pixels) shows, on average; invalid
    // where the area holds none of it.
    QColor shade(const QRect& area) const;

private:
    JpegRows jpeg_;
    QImage eighth_; // each pixel the mean of an 8 x 8 block, for the shades
    qreal scale_;
};

} // namespace kestrovel::runtime::qt
