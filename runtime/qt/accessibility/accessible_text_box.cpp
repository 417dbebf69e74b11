#include "runtime/qt/accessibility/accessible_text_box.h"

#include "runtime/qt/controls/words.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace kestrovel::runtime::qt {

AccessibleTextBox::AccessibleTextBox(QLineEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

QLineEdit* AccessibleTextBox::box() const {
    return static_cast<QLineEdit*>(widget());
}

QString AccessibleTextBox::text(QAccessible::Text kind) const {
    return kind == QAccessible::Value ? box()->text() : QAccessibleWidget::text(kind);
}

void AccessibleTextBox::setText(QAccessible::Text kind, const QString& text) {
    if (kind == QAccessible::Value) {
        box()->setText(text);
    } else {
        QAccessibleWidget::setText(kind, text);
    }
}

QAccessible::State AccessibleTextBox::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !box()->isReadOnly();
    state.readOnly = box()->isReadOnly();
    state.selectableText = true;
    return state;
}

void* AccessibleTextBox::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QString AccessibleTextBox::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

QString AccessibleTextBox::text(int startOffset, int endOffset) const {
    return box()->text().mid(startOffset, endOffset - startOffset);
}

int AccessibleTextBox::characterCount() const {
    return static_cast<int>(box()->text().size());
}

namespace {

// The word stretch holding `offset` (or none: an offset of null), as its text and its ends;
// none has ends of -1, as Qt gives them.
QString stretchAt(const QString& text, std::optional<qsizetype> offset, int* startOffset,
                  int* endOffset) {
    if (!offset) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const WordStretch stretch = wordStretchAt(text, *offset);
    *startOffset = static_cast<int>(stretch.start);
    *endOffset = static_cast<int>(stretch.end);
    return text.mid(stretch.start, stretch.end - stretch.start);
}

} // namespace

QString AccessibleTextBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* startOffset, int* endOffset) const {
    if (boundary != QAccessible::WordBoundary) {
        return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
    }
    const QString line = box()->text();
    const qsizetype start = wordStretchAt(line, offset).start;
    return stretchAt(line, start > 0 ? std::optional(start - 1) : std::nullopt, startOffset,
                     endOffset);
}

QString AccessibleTextBox::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                           int* startOffset, int* endOffset) const {
    if (boundary != QAccessible::WordBoundary) {
        return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
    }
    const QString line = box()->text();
    const qsizetype end = wordStretchAt(line, offset).end;
    return stretchAt(line, end < line.size() ? std::optional(end) : std::nullopt, startOffset,
                     endOffset);
}

QString AccessibleTextBox::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                        int* startOffset, int* endOffset) const {
    if (boundary != QAccessible::WordBoundary) {
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    }
    return stretchAt(box()->text(), offset, startOffset, endOffset);
}

int AccessibleTextBox::cursorPosition() const {
    return box()->cursorPosition();
}

void AccessibleTextBox::setCursorPosition(int position) {
    box()->setCursorPosition(position);
}

// Measured from the caret, whose place Qt does report: a single line of text runs on from
// there by the advance of the characters in between.
QRect AccessibleTextBox::characterRect(int offset) const {
    const QString character = text(offset, offset + 1);
    if (character.isEmpty()) {
        return {};
    }
    const QFontMetrics metrics(box()->font());
    const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretAt = box()->cursorPosition();
    const QString between =
        box()->text().mid(std::min(offset, caretAt), std::abs(offset - caretAt));
    const int advance = metrics.horizontalAdvance(between);
    const int left = caret.left() + (offset >= caretAt ? advance : -advance);
    const QRect local(left, caret.top(), metrics.horizontalAdvance(character), metrics.height());
    return QRect(box()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleTextBox::offsetAtPoint(const QPoint& point) const {
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void AccessibleTextBox::scrollToSubstring(int startIndex, int) {
    box()->setCursorPosition(startIndex);
}

int AccessibleTextBox::selectionCount() const {
    return box()->hasSelectedText() ? 1 : 0;
}

void AccessibleTextBox::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && box()->hasSelectedText()) {
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
}

void AccessibleTextBox::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void AccessibleTextBox::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        box()->deselect();
    }
}

void AccessibleTextBox::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        box()->setSelection(startOffset, endOffset - startOffset);
    }
}

void AccessibleTextBox::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, {});
}

void AccessibleTextBox::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void AccessibleTextBox::replaceText(int startOffset, int endOffset, const QString& text) {
    QString replaced = box()->text();
    replaced.replace(startOffset, endOffset - startOffset, text);
    box()->setText(replaced);
}

} // namespace kestrovel::runtime::qt
