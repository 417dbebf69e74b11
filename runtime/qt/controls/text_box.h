#pragma once

#include <QLineEdit>

namespace kestrovel::runtime::qt {

// The single-line text box. Reached by Tab it selects its whole text, as Qt and Windows do,
// and left it drops that selection, as Qt does. Neither is told to a screen reader as a
// change of selection: the text is selected before the focus is announced, so a screen
// reader reads the line once, with the focus, as selected; and "Text unselected." on leaving
// would report a change the user did not make. (A screen reader reads events late: one told
// of the selection could ask for it after the box was left, and hear it gone.)
// Moved by word (Ctrl+Right, Ctrl+Left, with Shift to select), the caret stops at the ends
// and starts of runs of letters and digits alone, as in a GTK entry: a face of the line is
// one stop, where Qt's stops at each ":" too, and a screen reader said " ", ":", "82".
class TextBox final : public QLineEdit {
public:
    TextBox(const QString& text, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Changes the selection by `change`, telling no one.
    void quietly(void (QLineEdit::*change)());

    // The part of the line edit that reports its changes (text_box.cpp); none where this Qt
    // has none, and a warning at start says so.
    QObject* lineControl_;
};

} // namespace kestrovel::runtime::qt
