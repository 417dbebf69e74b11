#include "runtime/qt/controls/option_button.h"

#include "runtime/qt/controls/focus_cue.h"
#include "runtime/qt/controls/frame_lines.h"
#include "runtime/qt/controls/legible_colour.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kestrovel::runtime::qt {
namespace {

// How far an arrow key moves through the group: back, on, or not at all.
int stepOf(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return 1;
    default:
        return 0;
    }
}

} // namespace

OptionButton::OptionButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {
    setForegroundRole(QPalette::ButtonText);
}

void OptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool focusCue = takeFocusCue(option);
    const QColor fill = palette().color(backgroundRole());
    const QColor caption = legibleOn(palette().color(foregroundRole()), fill);
    option.palette.setColor(QPalette::WindowText, caption);
    // Fusion draws the selector from the palette: the inside of its circle in base, the
    // outline a shade darker than window and the dot in text. On the fixed fill a dark
    // scheme's light text vanishes, and even the standard outline reads only 2.3:1; each is
    // chosen so that it reads on the fill. The circle is one anti-aliased pixel wide, so its
    // pen reads as text must, to be seen 3:1.
    const QColor outline = outlineOn(fill, kTextContrast);
    option.palette.setColor(QPalette::Base, fill);
    option.palette.setColor(QPalette::Window, outline.lighter(150));
    // Windows' classic circle is drawn in the four shades of a bevel, its lit half in the
    // scheme's light shades: on the white fill, under a high-contrast scheme, that half was
    // gone. One shade all round.
    for (const QPalette::ColorRole bevel :
         {QPalette::Light, QPalette::Midlight, QPalette::Dark, QPalette::Shadow}) {
        option.palette.setColor(bevel, outline);
    }
    option.palette.setColor(QPalette::Text, legibleOn(palette().color(QPalette::Text), fill));
    painter.drawControl(QStyle::CE_RadioButton, option);
    if (focusCue) {
        // Around the caption, where Windows shows an option's focus.
        drawFrameLines(painter,
                       style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this),
                       caption, 1);
    }
}

// Options are created in tab order, so their frame lists them in it.
QList<QRadioButton*> groupOf(const QRadioButton& option) {
    return option.parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
    const int step = stepOf(event->key());
    const QList<QRadioButton*> options = groupOf(*this);
    if (step == 0 || options.size() < 2) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    const auto count = options.size();
    QRadioButton* next = options[(options.indexOf(this) + step + count) % count];
    next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // As with Qt's arrows, the selection follows the focus once the group has one; until then
    // the arrows only move the focus and Space chooses.
    if (isChecked()) {
        next->click();
    }
}

} // namespace kestrovel::runtime::qt
