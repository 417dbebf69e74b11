#pragma once
// An option button whose caption is drawn in its fore colour: the style would always take
// window text, but an option's standard caption colour is button text. Where the scheme's
// colour is not legible on the button's fill, a legible one stands in; and the selector (its
// circle, its dot and its focus cue) reads on that fill in every scheme.

#include <QRadioButton>

namespace kestrovel::runtime::qt {

class OptionButton final : public QRadioButton {
public:
    OptionButton(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrovel::runtime::qt
