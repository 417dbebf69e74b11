#pragma once
// A control fetched for one use, inside a click handler: the window, which owns the widget,
// outlives it, since no event is handled until the handler returns.

#include "runtime/form.h"

#include <QWidget>

#include <string_view>
#include <utility>

namespace kestrovel::runtime::qt {

class ControlAdapter final : public Control {
public:
    ControlAdapter(QWidget& widget, std::string_view name, ControlKind kind)
        : widget_(widget), name_(name), kind_(kind) {}

    std::string_view name() const override { return name_; }
    ControlKind kind() const override { return kind_; }
    OptionRead readOption() override;
    Status writeText(std::string_view text) override;

private:
    QWidget& widget_;
    std::string_view name_;
    ControlKind kind_;
};

} // namespace kestrovel::runtime::qt
