#include "runtime/qt/controls/group_frame.h"

#include "runtime/qt/controls/legible_colour.h"

#include <QPainter>

#include <algorithm>

namespace kestrovel::runtime::qt {

namespace {
constexpr int kCaptionInset = 6; // from the frame's left edge to the caption's box
constexpr int kCaptionPadding = 2;
} // namespace

GroupFrame::GroupFrame(const QString& caption, bool flat, QWidget* parent)
    : QGroupBox(caption, parent), flat_(flat) {}

void GroupFrame::paintEvent(QPaintEvent* event) {
    if (!flat_) {
        QGroupBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect caption = captionBox();
    const QColor fill = palette().color(backgroundRole());
    const QColor line = legibleOn(palette().color(foregroundRole()), fill);
    {
        // In device pixels: a one-pixel pen scaled by 1.25 or 1.5 lands one or two pixels
        // wide depending on where a side falls, so each side is a whole number of pixels,
        // the same for all four, filled from the frame's edges inwards.
        const qreal ratio = devicePixelRatioF();
        const int thickness = std::max(1, static_cast<int>(ratio));
        const int left = 0;
        const int top = qRound(caption.height() / 2 * ratio);
        const int right = qRound(width() * ratio);
        const int bottom = qRound(height() * ratio);
        painter.save();
        painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        painter.fillRect(left, top, right - left, thickness, line);
        painter.fillRect(left, bottom - thickness, right - left, thickness, line);
        painter.fillRect(left, top, thickness, bottom - top, line);
        painter.fillRect(right - thickness, top, thickness, bottom - top, line);
        painter.restore();
    }
    painter.setPen(line);
    painter.fillRect(caption, fill);
    painter.drawText(caption, Qt::AlignCenter, title());
}

QRect GroupFrame::captionBox() const {
    const QFontMetrics metrics = fontMetrics();
    return {kCaptionInset, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
            metrics.height()};
}

} // namespace kestrovel::runtime::qt
