#pragma once
// The running window: built from its description, its buttons bound to their click
// handlers, each click delivered under the runtime's error report.

#include "runtime/qt/form_window.h"
#include "runtime/start_up.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace kestrovel::runtime::qt {

class FormRuntime final : public Form {
public:
    // The event loop's status once the program ends.
    static constexpr int kEndedNormally = 0;
    static constexpr int kEndedByError = 1;

    FormRuntime(const ProgramDescription& program, UniformDraw& draws);

    FormWindow& window() { return *window_; }

    ControlRef fetch(std::string_view name) override;
    UniformDraw& uniformDraw() override { return draws_; }
    void endProgram() override;

private:
    void deliver(const ClickHandler& handler);
    void end(int status);

    // Every control by its name, indexed once when the window is built: a fetch is a look-up,
    // not a walk of the widget tree.
    struct Entry {
        std::string_view name;
        ControlKind kind;
        QWidget* widget; // a child of window_
    };

    const ProgramDescription program_;
    UniformDraw& draws_;
    std::unique_ptr<FormWindow> window_;
    std::vector<Entry> controls_;
    bool ending_ = false;
};

} // namespace kestrovel::runtime::qt
