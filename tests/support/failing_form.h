#pragma once
// The real window as a handler sees it, except that one named control fails one operation
// with the status a failed object call reports. Unlike FakeForm, which stands in for the
// whole window, it passes everything else through to the real one.

#include "runtime/form.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace kestrovel::testing {

// The status of an object call that failed for an unspecified reason, as the platform the
// description was written for reports it (E_FAIL, 0x80004005).
inline constexpr runtime::Status kUnspecifiedFailure = -2147467259;

class FailingForm final : public runtime::Form {
public:
    enum class Operation { optionRead, textWrite };

    FailingForm(runtime::Form& real, std::string control, Operation operation)
        : real_(real), control_(std::move(control)), operation_(operation) {}

    runtime::ControlRef fetch(std::string_view name) override {
        runtime::ControlRef control = real_.fetch(name);
        if (name != control_) {
            return control;
        }
        return std::make_unique<FailingControl>(std::move(control), operation_);
    }
    runtime::UniformDraw& uniformDraw() override { return real_.uniformDraw(); }
    void endProgram() override { real_.endProgram(); }

private:
    class FailingControl final : public runtime::Control {
    public:
        FailingControl(runtime::ControlRef real, Operation operation)
            : real_(std::move(real)), operation_(operation) {}
        std::string_view name() const override { return real_->name(); }
        runtime::ControlKind kind() const override { return real_->kind(); }
        runtime::OptionRead readOption() override {
            return operation_ == Operation::optionRead ? runtime::OptionRead{0, kUnspecifiedFailure}
                                                       : real_->readOption();
        }
        runtime::Status writeText(std::string_view text) override {
            return operation_ == Operation::textWrite ? kUnspecifiedFailure
                                                      : real_->writeText(text);
        }

    private:
        runtime::ControlRef real_;
        Operation operation_;
    };

    runtime::Form& real_;
    std::string control_;
    Operation operation_;
};

} // namespace kestrovel::testing
