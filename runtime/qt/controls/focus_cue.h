#pragma once
// The keyboard focus is shown as a solid frame (frame_lines.h) in the caption's own colour,
// which reads on the control's fill as its caption must, in every scheme, high-contrast ones
// among them. The styles' own cues are a tint of the outline (Fusion's changes the look by as
// little as 1.2:1) or a dotted line (Windows').

#include <QStyleOption>

namespace kestrovel::runtime::qt {

// Whether the style would show `option`'s focus: it has the focus, and the keyboard moved it
// there (or the window shows the focus from the start). The style is then told the control
// has none, so that only the frame shows it.
bool takeFocusCue(QStyleOption& option);

} // namespace kestrovel::runtime::qt
