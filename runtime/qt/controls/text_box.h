#pragma once

#include <QLineEdit>

namespace kestrovel::runtime::qt {

// The single-line text box. Reached by Tab it selects its whole text, as Qt and Windows do,
// but only once its focus has been announced: Qt 6.4 selects first, and a screen reader then
// reads the line once for the new selection and again for the focus.
class TextBox final : public QLineEdit {
public:
    TextBox(const QString& text, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace kestrovel::runtime::qt
