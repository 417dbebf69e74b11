#include "runtime/qt/accessibility/accessible_group_frame.h"

#include "runtime/qt/controls/group_frame.h"

#include <QFontMetrics>

namespace kestrovel::runtime::qt {

AccessibleGroupFrame::AccessibleGroupFrame(QGroupBox* frame)
    : QAccessibleWidget(frame, QAccessible::Grouping) {}

QGroupBox* AccessibleGroupFrame::frame() const {
    return static_cast<QGroupBox*>(widget());
}

QString AccessibleGroupFrame::text(QAccessible::Text kind) const {
    const QString named = QAccessibleWidget::text(kind);
    return kind == QAccessible::Name && named.isEmpty() ? frame()->title() : named;
}

void* AccessibleGroupFrame::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : QAccessibleWidget::interface_cast(type);
}

QString AccessibleGroupFrame::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

QString AccessibleGroupFrame::text(int startOffset, int endOffset) const {
    return frame()->title().mid(startOffset, endOffset - startOffset);
}

int AccessibleGroupFrame::characterCount() const {
    return static_cast<int>(frame()->title().size());
}

int AccessibleGroupFrame::cursorPosition() const {
    return 0;
}

void AccessibleGroupFrame::setCursorPosition(int) {}

// The caption's box on the screen, as the frame draws it over its border's top line.
QRect AccessibleGroupFrame::captionOnScreen() const {
    const auto* ours = dynamic_cast<const GroupFrame*>(frame());
    const QRect box = ours != nullptr ? ours->captionBox() : frame()->contentsRect();
    return QRect(frame()->mapToGlobal(box.topLeft()), box.size());
}

// The caption is centred in its box, one line of the frame's font.
QRect AccessibleGroupFrame::characterRect(int offset) const {
    const QString character = text(offset, offset + 1);
    if (character.isEmpty()) {
        return {};
    }
    const QFontMetrics metrics(frame()->font());
    const QRect box = captionOnScreen();
    const int left = box.left() + (box.width() - metrics.horizontalAdvance(frame()->title())) / 2 +
                     metrics.horizontalAdvance(frame()->title().left(offset));
    return {left, box.top(), metrics.horizontalAdvance(character), box.height()};
}

int AccessibleGroupFrame::offsetAtPoint(const QPoint& point) const {
    for (int offset = 0; offset < characterCount(); ++offset) {
        if (characterRect(offset).contains(point)) {
            return offset;
        }
    }
    return -1;
}

void AccessibleGroupFrame::scrollToSubstring(int, int) {}

int AccessibleGroupFrame::selectionCount() const {
    return 0;
}

void AccessibleGroupFrame::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

void AccessibleGroupFrame::addSelection(int, int) {}

void AccessibleGroupFrame::removeSelection(int) {}

void AccessibleGroupFrame::setSelection(int, int, int) {}

} // namespace kestrovel::runtime::qt
