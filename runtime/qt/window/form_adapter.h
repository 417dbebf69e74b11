#pragma once
// The running window as the Form a click handler holds: built from its description, its
// buttons bound to their click handlers, each click delivered under the runtime's error
// report and what it wrote told to screen readers; each control it hands out is a
// ControlAdapter.

#include "runtime/program_description.h"
#include "runtime/qt/accessibility/announcement.h"
#include "runtime/qt/desktop/desktops.h"
#include "runtime/qt/window/control_adapter.h"
#include "runtime/qt/window/form_window.h"

#include <QWidget>

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kestrovel::runtime::qt {

class FormAdapter final : public Form {
public:
    // The window framed as `desktop` frames it.
    FormAdapter(const ProgramDescription& program, UniformDraw& draws, const Desktop& desktop);

    FormWindow& window() { return *window_; }

    ControlRef fetch(std::string_view name) override;
    UniformDraw& uniformDraw() override { return draws_; }
    void endProgram() override;

private:
    // A screen reader speaks a box's new text only where its focus is, so a line written
    // elsewhere is announced; the button's first hint that holds, when the click wrote nothing.
    void deliver(const ClickHandler& handler, std::span<const ClickHint> hints);
    bool nothingSelectedIn(std::string_view group) const;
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
    Announcement* announcement_; // a child of window_
    std::vector<Entry> controls_;
    BoxesWritten written_; // by the click being delivered
    bool ending_ = false;
};

} // namespace kestrovel::runtime::qt
