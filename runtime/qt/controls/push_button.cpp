#include "runtime/qt/controls/push_button.h"

#include "runtime/qt/controls/focus_cue.h"
#include "runtime/qt/controls/frame_lines.h"
#include "runtime/qt/controls/legible_colour.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kestrovel::runtime::qt {

PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // Qt's own Enter handling comes with auto-default, which would make the focused button
    // the default one, drawn and reported as such.
    setAutoDefault(false);
}

void PushButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool focusCue = takeFocusCue(option);
    painter.drawControl(QStyle::CE_PushButton, option);
    if (focusCue) {
        // Inside the face, clear of its border and bevel: the face on both sides of it.
        drawFrameLines(
            painter, rect().adjusted(3, 3, -3, -3),
            legibleOn(palette().color(QPalette::ButtonText), palette().color(QPalette::Button)), 2);
    }
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Qt's button moves the focus to the nearest button that way, option buttons in a
        // group frame among them, where the next arrow changes the choice; it stays here.
        event->accept();
        return;
    default:
        break;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Held down, it presses once, as Space does.
    if (!event->isAutoRepeat()) {
        click();
    }
}

} // namespace kestrovel::runtime::qt
