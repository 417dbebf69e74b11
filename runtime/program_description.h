#pragma once
// What the program's entry hands the runtime's start-up: who the program is, its start-up
// window's description, and the click handlers, each bound to a button by name.

#include "runtime/form.h"
#include "runtime/window_description.h"

#include <functional>
#include <string_view>
#include <vector>

namespace kestrovel::runtime {

using ClickHandler = std::function<void(Form&)>;

struct ClickBinding {
    std::string_view control;
    ClickHandler handler;
};

struct ProgramDescription {
    std::string_view name;       // shown to the user, as the title of an error report too
    std::string_view executable; // the program's file name, as the desktop knows the process
    std::string_view desktopId;  // the desktop entry's name, without ".desktop"
    const WindowDescription& startupWindow;
    std::vector<ClickBinding> clicks;
};

} // namespace kestrovel::runtime
