#pragma once
// A control fetched for one use. It watches its widget, so an operation on a control that
// has gone reports a failure status instead of touching freed memory.

#include "runtime/form.h"

#include <QPointer>
#include <QWidget>

#include <string_view>
#include <utility>

namespace kestrovel::runtime::qt {

class QtControl final : public Control {
public:
    QtControl(QPointer<QWidget> widget, std::string_view name, ControlKind kind)
        : widget_(std::move(widget)), name_(name), kind_(kind) {}

    std::string_view name() const override { return name_; }
    ControlKind kind() const override { return kind_; }
    OptionRead readOption() override;
    Status writeText(std::string_view text) override;

private:
    QPointer<QWidget> widget_;
    std::string_view name_;
    ControlKind kind_;
};

} // namespace kestrovel::runtime::qt
