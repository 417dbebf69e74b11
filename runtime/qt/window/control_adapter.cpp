#include "runtime/qt/window/control_adapter.h"

#include "runtime/qt/text.h"

#include <QRadioButton>

#include <algorithm>

namespace kestrovel::runtime::qt {

OptionRead ControlAdapter::readOption() {
    const auto* option = qobject_cast<const QRadioButton*>(&widget_);
    if (option == nullptr) {
        return {0, kWrongKind};
    }
    return {option->isChecked() ? kOptionSelected : std::int16_t{0}, kSucceeded};
}

Status ControlAdapter::writeText(std::string_view text) {
    auto* box = qobject_cast<QLineEdit*>(&widget_);
    if (box == nullptr) {
        return kWrongKind;
    }
    box->setText(toQString(text));
    // Show the line from its start; the rest is reached by moving the caret.
    box->setCursorPosition(0);
    if (std::ranges::find(written_, box) == written_.end()) {
        written_.push_back(box);
    }
    return kSucceeded;
}

} // namespace kestrovel::runtime::qt
