#pragma once
// Colours on widgets. A system colour is a reference into the user's current scheme, not a
// copy: the widget is told to draw with the scheme's role, so a new scheme redraws it. A
// fixed colour is set into the widget's own palette.

#include "runtime/window_description.h"

#include <QWidget>

namespace kestrovel::runtime::qt {

enum class Layer { back, fore };

// Raises RuntimeError for a system colour the runtime does not know.
void setColour(QWidget& widget, Layer layer, const Colour& colour);

} // namespace kestrovel::runtime::qt
