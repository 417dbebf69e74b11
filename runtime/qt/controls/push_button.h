#pragma once

#include <QPushButton>

namespace kestrovel::runtime::qt {

// A push button that Return and the keypad's Enter press while it has the focus, as Space
// does, the way push buttons behave on Windows and in GTK programs. It never becomes a
// default button: Enter on any other control presses nothing. The arrows leave the focus on
// it. Its focus is shown by focus_cue.h's frame.
class PushButton final : public QPushButton {
public:
    PushButton(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kestrovel::runtime::qt
