#include "runtime/qt/controls/text_box.h"

#include "runtime/qt/controls/words.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSignalBlocker>

#include <limits>

namespace kestrovel::runtime::qt {
namespace {

// The part of a line edit that holds its text and selection, and reports their changes, to
// Qt's accessibility as to anyone. Not public: a Qt without it would tell every change.
constexpr const char* kLineControl = "QWidgetLineControl";

QObject* lineControlOf(QLineEdit& box) {
    for (QObject* child : box.children()) {
        if (child->inherits(kLineControl)) {
            return child;
        }
    }
    qWarning("This Qt's line edit has no %s: a screen reader will hear the box's text "
             "selected and unselected as the focus comes and goes.",
             kLineControl);
    return nullptr;
}

bool byKeyboard(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

} // namespace

TextBox::TextBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent), lineControl_(lineControlOf(*this)) {
    // A text box holds what is typed or pasted whole: Qt's line edit would keep the first
    // 32,767 characters of a longer paste and drop the rest without a word.
    setMaxLength(std::numeric_limits<int>::max());
}

void TextBox::quietly(void (QLineEdit::*change)()) {
    {
        const QSignalBlocker blocker(lineControl_);
        (this->*change)();
    }
    update();
    updateMicroFocus();
}

void TextBox::focusInEvent(QFocusEvent* event) {
    if (!byKeyboard(event->reason())) {
        QLineEdit::focusInEvent(event);
        return;
    }
    QFocusEvent withoutSelecting(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&withoutSelecting);
    quietly(&QLineEdit::selectAll);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Qt keeps the selection only while a popup or another window has the focus.
    if (hasSelectedText() && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason) {
        quietly(&QLineEdit::deselect);
    }
    QLineEdit::focusOutEvent(event);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    const bool selecting = event->matches(QKeySequence::SelectNextWord) ||
                           event->matches(QKeySequence::SelectPreviousWord);
    const bool forward = event->matches(QKeySequence::MoveToNextWord) ||
                         event->matches(QKeySequence::SelectNextWord);
    if (!forward && !selecting && !event->matches(QKeySequence::MoveToPreviousWord)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const qsizetype from = cursorPosition();
    const qsizetype to = forward ? nextWordEnd(text(), from) : previousWordStart(text(), from);
    cursorForward(selecting, static_cast<int>(to - from));
    event->accept();
}

} // namespace kestrovel::runtime::qt
