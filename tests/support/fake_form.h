/*
 * Lets a handler run without a real window: the test sets values and statuses, the handler fetches
 * controls by name, and the test then reads what was recorded. Each fetched control works on the
 * form's own maps and counters, so changes to them take effect on controls already handed out.
 */
#pragma once
// A window double for the handlers: options with scripted values and statuses, a display
// box, a record of every fetch, and a count of the control references still held.

#include "runtime/form.h"
#include "support/scripted_draws.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrovel::testing {

class FakeForm final : public runtime::Form {
public:
    explicit FakeForm(std::vector<float> draws = {}) : draws(std::move(draws)) {}

    std::map<std::string, std::int16_t, std::less<>> values;          // missing: 0
    std::map<std::string, runtime::Status, std::less<>> readStatuses; // missing: success
    runtime::Status writeStatus = runtime::kSucceeded;
    std::string text;
    std::vector<std::string> fetched;
    int held = 0;
    int mostHeld = 0;
    bool ended = false;
    ScriptedDraws draws;

    runtime::ControlRef fetch(std::string_view name) override {
        fetched.emplace_back(name);
        // No name is refused, so a mistyped one still yields a control; the fetched list shows
        // what was asked for.
        return std::make_unique<FakeControl>(*this, std::string(name));
    }
    runtime::UniformDraw& uniformDraw() override { return draws; }
    void endProgram() override { ended = true; }

private:
    // Keeps a reference to the form and updates it on destruction, so a control must be released
    // before its form goes.
    class FakeControl final : public runtime::Control {
    public:
        FakeControl(FakeForm& form, std::string name) : form_(form), name_(std::move(name)) {
            // Counts this control before taking the maximum: two held at once give 2, and
            // releasing one and fetching another leaves it at 2.
            form_.mostHeld = std::max(form_.mostHeld, ++form_.held);
        }
        ~FakeControl() override { --form_.held; }

        std::string_view name() const override { return name_; }
        runtime::ControlKind kind() const override {
            return name_ == "txtDisp" ? runtime::ControlKind::textBox
                                      : runtime::ControlKind::optionButton;
        }
        runtime::OptionRead readOption() override {
            const auto value = form_.values.find(name_);
            const auto status = form_.readStatuses.find(name_);
            // Value and status are looked up separately, so a failed read can still carry a value.
            return {value == form_.values.end() ? std::int16_t{0} : value->second,
                    status == form_.readStatuses.end() ? runtime::kSucceeded : status->second};
        }
        runtime::Status writeText(std::string_view text) override {
            // Negative statuses are failures and leave the earlier text in place.
            if (form_.writeStatus >= 0) {
                form_.text = text;
            }
            return form_.writeStatus;
        }

    private:
        FakeForm& form_;
        std::string name_;
    };
};

} // namespace kestrovel::testing
