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
    option.palette.setColor(QPalette::WindowText, legibleOn(palette().color(foregroundRole()),
                                                            palette().color(backgroundRole())));
    painter.drawControl(QStyle::CE_RadioButton, option);
}

} // namespace kestrovel::runtime::qt
