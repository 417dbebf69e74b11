#include "runtime/qt/controls/option_button.h"

#include "runtime/qt/controls/legible_colour.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace kestrovel::runtime::qt {

OptionButton::OptionButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {
    setForegroundRole(QPalette::ButtonText);
}

void OptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QColor fill = palette().color(backgroundRole());
    option.palette.setColor(QPalette::WindowText,
                            legibleOn(palette().color(foregroundRole()), fill));
    // Fusion draws the selector from the palette: the inside of its circle in base, the
    // outline a shade darker than window, the dot in text and the focus cue from highlight.
    // On the fixed fill a dark scheme's light text and highlight vanish, and even the
    // standard outline reads only 2.3:1; each is chosen so that it reads on the fill. The
    // circle is one anti-aliased pixel wide, so its pen reads as text must, to be seen 3:1.
    const QColor outline = outlineOn(fill, kTextContrast);
    option.palette.setColor(QPalette::Base, fill);
    option.palette.setColor(QPalette::Window, outline.lighter(150));
    option.palette.setColor(QPalette::Text, legibleOn(palette().color(QPalette::Text), fill));
    option.palette.setColor(QPalette::Highlight, legibleOn(palette().color(QPalette::Highlight),
                                                           fill, kNonTextContrast));
    painter.drawControl(QStyle::CE_RadioButton, option);
}

} // namespace kestrovel::runtime::qt
