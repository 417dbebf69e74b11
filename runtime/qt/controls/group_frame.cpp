#include "runtime/qt/controls/group_frame.h"

#include "runtime/qt/controls/frame_lines.h"
#include "runtime/qt/controls/legible_colour.h"

#include <QPainter>

namespace kestrovel::runtime::qt {

namespace {
constexpr int kCaptionInset = 6; // from the frame's left edge to the caption's box
constexpr int kCaptionPadding = 2;
} // namespace

GroupFrame::GroupFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect caption = captionBox();
    const QColor fill = palette().color(backgroundRole());
    const QColor line = legibleOn(palette().color(foregroundRole()), fill);
    const int top = caption.height() / 2;
    drawFrameLines(painter, QRect(0, top, width(), height() - top), line, 1);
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
