#pragma once
// A control fetched for one use, inside a click handler: the window, which owns the widget,
// outlives it, since no event is handled until the handler returns.

#include "runtime/form.h"

#include <QLineEdit>
#include <QWidget>

#include <string_view>
#include <vector>

namespace kestrovel::runtime::qt {

// The boxes a click's handler wrote into, each once, for the one who delivered the click.
using BoxesWritten = std::vector<QLineEdit*>;

class ControlAdapter final : public Control {
public:
    ControlAdapter(QWidget& widget, std::string_view name, ControlKind kind, BoxesWritten& written)
        : widget_(widget), name_(name), kind_(kind), written_(written) {}

    std::string_view name() const override { return name_; }
    ControlKind kind() const override { return kind_; }
    OptionRead readOption() override;
    Status writeText(std::string_view text) override;

private:
    QWidget& widget_;
    std::string_view name_;
    ControlKind kind_;
    BoxesWritten& written_;
};

} // namespace kestrovel::runtime::qt
