#pragma once
// The running window as the Form a click handler holds: built from its description, its
// buttons bound to their click handlers, each click delivered under the runtime's error
// report; each control it hands out is a ControlAdapter.

#include "runtime/program_description.h"
#include "runtime/qt/window/form_window.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace kestrovel::runtime::qt {

class FormAdapter final : public Form {
public:
    FormAdapter(const ProgramDescription& program, UniformDraw& draws);

    FormWindow& window() { return *window_; }

    ControlRef fetch(std::string_view name) override;
    UniformDraw& uniformDraw() override { return draws_; }
    void endProgram() override;

private:
    // `hint`, where the button has one, is announced when the click wrote nothing.
    void deliver(const ClickHandler& handler, const QString& hint);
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
