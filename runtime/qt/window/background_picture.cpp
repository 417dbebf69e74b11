#include "runtime/qt/window/background_picture.h"

#include "runtime/qt/window/resource_bytes.h"

#include <QImage>
#include <QPainter>

#include <cstring>
#include <string>

namespace kestrovel::runtime::qt {

BackgroundPicture::BackgroundPicture(const QString& path, qreal scale)
    : file_(resourceBytes(path, "background picture")),
      jpeg_(bytesOf(file_), "background picture " + path.toStdString()), scale_(scale) {}

void BackgroundPicture::draw(QPainter& painter, const QPoint& at) const {
    const bool ownScale = painter.device()->devicePixelRatioF() == scale_;
    const int strip = ownScale ? BaselineJpeg::kUnitSize : jpeg_.height();
    QImage rows(jpeg_.width(), strip, QImage::Format_RGB32);
    rows.setDevicePixelRatio(scale_);
    int first = 0;
    jpeg_.decode([&](int row, std::span<const Rgb> pixels) {
        std::memcpy(rows.scanLine(row - first), pixels.data(), pixels.size_bytes());
        if (row - first + 1 == strip || row + 1 == jpeg_.height()) {
            painter.drawImage(QPointF(at) + QPointF(0, first / scale_), rows,
                              QRect(0, 0, rows.width(), row - first + 1));
            first = row + 1;
        }
    });
}

QColor BackgroundPicture::shade(const QRect& area) const {
    const QRect pixels = QRect(area.topLeft() * scale_, area.size() * scale_)
                             .intersected(QRect(0, 0, jpeg_.width(), jpeg_.height()));
    if (pixels.isEmpty()) {
        return {};
    }
    constexpr int unit = BaselineJpeg::kUnitSize;
    qint64 sums[3] = {};
    qint64 weight = 0;
    for (int row = pixels.top() / unit; row <= pixels.bottom() / unit; ++row) {
        for (int column = pixels.left() / unit; column <= pixels.right() / unit; ++column) {
            const QRect covered = QRect(column * unit, row * unit, unit, unit).intersected(pixels);
            const qint64 part = qint64(covered.width()) * covered.height();
            const Rgb mean = jpeg_.unitMean(column, row);
            sums[0] += part * qRed(mean);
            sums[1] += part * qGreen(mean);
            sums[2] += part * qBlue(mean);
            weight += part;
        }
    }
    return {int(sums[0] / weight), int(sums[1] / weight), int(sums[2] / weight)};
}

} // namespace kestrovel::runtime::qt
