#pragma once

#include <QPalette>

namespace kestrovel::runtime::qt {

// Whether Windows' visual styles would hide the user's colours, so that Windows' classic
// controls, which draw every face in the scheme's colours, are wanted instead: the
// high-contrast mode is on (Windows then turns the visual styles off itself), or the scheme's
// button text is light, which the visual styles draw on their own light faces (a
// high-contrast scheme's colours kept with the visual styles on, as Wine keeps them).
bool classicControlsWanted(const QPalette& scheme);

} // namespace kestrovel::runtime::qt
