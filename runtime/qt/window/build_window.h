#pragma once
// Turns a window description into widgets: the window, framed as `desktop` frames it, then its
// controls in tab-index order, each placed, coloured and labelled as its record says.

#include "runtime/qt/desktop/desktops.h"
#include "runtime/qt/window/form_window.h"
#include "runtime/window_description.h"

#include <memory>

namespace kestrovel::runtime::qt {

// Raises RuntimeError for a record the runtime cannot build (an unknown container, a
// system colour it does not know) or a picture it cannot load.
std::unique_ptr<FormWindow> buildWindow(const WindowDescription& description,
                                        const Desktop& desktop);

} // namespace kestrovel::runtime::qt
