#pragma once
// The window's background picture, held as its JPEG file alone: each paint decodes it again
// and draws it a strip at a time, so that no decoded copy stays beside what the window's own
// backing store holds. On a screen of the picture's own scale the strips are a unit's
// height; on any other, one strip of the whole picture, so that scaling it smoothly has
// every pixel's neighbours.

#include "runtime/pictures/baseline_jpeg.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace kestrovel::runtime::qt {

class BackgroundPicture {
public:
    // The picture in the resource at `path`, drawn at `scale` picture pixels to a logical
    // pixel. Raises RuntimeError where it is missing or cannot be decoded.
    BackgroundPicture(const QString& path, qreal scale);

    // Draws the picture with its top-left corner at `at`.
    void draw(QPainter& painter, const QPoint& at) const;

    // The colour `area` of the picture (in its logical pixels) shows, on average, from the
    // picture's unit means; invalid where the area holds none of it.
    QColor shade(const QRect& area) const;

private:
    QByteArray file_;
    BaselineJpeg jpeg_;
    qreal scale_;
};

} // namespace kestrovel::runtime::qt
