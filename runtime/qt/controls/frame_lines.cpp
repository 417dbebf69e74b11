#include "runtime/qt/controls/frame_lines.h"

#include <algorithm>

namespace kestrovel::runtime::qt {

void drawFrameLines(QPainter& painter, const QRect& box, const QColor& colour, int thickness) {
    const qreal ratio = painter.device()->devicePixelRatioF();
    const int wide = std::max(1, static_cast<int>(thickness * ratio));
    const int left = qRound(box.left() * ratio);
    const int top = qRound(box.top() * ratio);
    const int right = qRound((box.right() + 1) * ratio);
    const int bottom = qRound((box.bottom() + 1) * ratio);
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.fillRect(left, top, right - left, wide, colour);
    painter.fillRect(left, bottom - wide, right - left, wide, colour);
    painter.fillRect(left, top, wide, bottom - top, colour);
    painter.fillRect(right - wide, top, wide, bottom - top, colour);
    painter.restore();
}

} // namespace kestrovel::runtime::qt
