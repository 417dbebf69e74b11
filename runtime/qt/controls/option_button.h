#pragma once
// An option button whose caption is drawn in its fore colour: the style would always take
// window text, but an option's standard caption colour is button text. Where the scheme's
// colour is not legible on the button's fill, a legible one stands in; the selector (its
// circle and its dot) reads on that fill in every scheme, and its focus is shown by
// focus_cue.h's frame around the caption.
//
// Its group is the options of its frame, in tab order. The arrows move through all of them
// and wrap at the ends, as Windows' option groups do: Qt's own arrows follow the layout and
// stop at a row's end, so a user who only hears them never finds the options on the next row.

#include <QList>
#include <QRadioButton>

namespace kestrovel::runtime::qt {

// The options of `option`'s group in tab order, `option` among them.
QList<QRadioButton*> groupOf(const QRadioButton& option);

class OptionButton final : public QRadioButton {
public:
    OptionButton(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kestrovel::runtime::qt
