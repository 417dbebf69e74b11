#include "runtime/qt/controls/label.h"

#include "runtime/qt/controls/legible_colour.h"

#include <QPainter>
#include <QStyle>

#include <utility>

namespace kestrovel::runtime::qt {

Label::Label(const QString& caption, QWidget* container, Behind behind)
    : QLabel(caption, container), behind_(std::move(behind)) {}

// A label without frame, margin, indent or wrapping, as a description gives them: its
// caption in its box, aligned, as QLabel draws it, in the colour that reads.
void Label::paintEvent(QPaintEvent*) {
    const QColor back =
        autoFillBackground() ? palette().color(backgroundRole()) : behind_(geometry());
    QPainter painter(this);
    painter.setPen(legibleOn(palette().color(foregroundRole()), back));
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), text(), QPalette::NoRole);
}

} // namespace kestrovel::runtime::qt
