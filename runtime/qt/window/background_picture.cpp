#include "runtime/qt/window/background_picture.h"

#include "runtime/qt/window/resource_bytes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrovel::runtime::qt {
namespace {

constexpr int kStripRows = 16;
constexpr int kBlock = 8; // the picture's pixels to a pixel of its eighth

} // namespace

BackgroundPicture::BackgroundPicture(const QString& path, qreal scale)
    : jpeg_(resourceBytes(path, "background picture"), "background picture " + path.toStdString()),
      eighth_(jpeg_.eighth()), scale_(scale) {}

void BackgroundPicture::draw(QPainter& painter, const QPoint& at, const QRect& area) const {
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Where the screen scales the picture, a device row's smooth scaling reads the picture's
    // rows beside it; each strip draws a device row beyond its own on either side, so that
    // a clip rounded either way leaves no gap.
    const qreal rowsPerDeviceRow = scale_ / ratio;
    const int margin = ratio == scale_ ? 0 : int(std::ceil(2 * rowsPerDeviceRow)) + 2;
    const QRect covered = area.translated(-at);
    const int first = std::max(0, int(std::floor(covered.top() * scale_)) - margin);
    const int end =
        std::min(jpeg_.height(), int(std::ceil((covered.bottom() + 1) * scale_)) + margin);
    if (first >= end) {
        return;
    }
    QImage strip(jpeg_.width(), kStripRows + 2 * margin, QImage::Format_RGB32);
    strip.setDevicePixelRatio(scale_);
    jpeg_.decode(first, end, strip, 2 * margin, [&](int top, int rows) {
        const QPointF place(at.x(), at.y() + top / scale_);
        if (margin == 0) {
            painter.drawImage(place, strip, QRect(0, 0, strip.width(), rows));
            return;
        }
        const int from = top == first ? top : top + margin;
        const int to = top + rows == end ? end : top + rows - margin;
        const qreal bandTop = std::floor((at.y() + from / scale_) * ratio) - 1;
        const qreal bandEnd = std::ceil((at.y() + to / scale_) * ratio) + 1;
        painter.save();
        painter.setClipRect(
            QRectF(at.x(), bandTop / ratio, strip.width() / scale_, (bandEnd - bandTop) / ratio),
            Qt::IntersectClip);
        painter.drawImage(place, strip, QRect(0, 0, strip.width(), rows));
        painter.restore();
    });
}

QColor BackgroundPicture::shade(const QRect& area) const {
    const QRect pixels = QRect(area.topLeft() * scale_, area.size() * scale_)
                             .intersected(QRect(0, 0, jpeg_.width(), jpeg_.height()));
    if (pixels.isEmpty()) {
        return {};
    }
    qint64 sums[3] = {};
    qint64 weight = 0;
    for (int row = pixels.top() / kBlock; row <= pixels.bottom() / kBlock; ++row) {
        for (int column = pixels.left() / kBlock; column <= pixels.right() / kBlock; ++column) {
            const QRect block =
                QRect(column * kBlock, row * kBlock, kBlock, kBlock).intersected(pixels);
            const qint64 part = qint64(block.width()) * block.height();
            const QRgb mean = eighth_.pixel(column, row);
            sums[0] += part * qRed(mean);
            sums[1] += part * qGreen(mean);
            sums[2] += part * qBlue(mean);
            weight += part;
        }
    }
    return {int(sums[0] / weight), int(sums[1] / weight), int(sums[2] / weight)};
}

} // namespace kestrovel::runtime::qt
