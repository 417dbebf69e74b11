#pragma once

#include "runtime/program_description.h"

namespace kestrovel::runtime::qt {

// Names the application as the program's description does, gives screen readers the
// runtime's own accessible interfaces, and sets the look every control but the title is
// measured against: on Windows, Windows' own controls (Qt's windowsvista style, or its
// classic windows style where the visual styles would hide the user's colours); elsewhere
// Qt's Fusion style, so the fixed layout fits whatever desktop style the user runs; and one
// small UI face. The user's colour scheme still applies.
// Needs the QApplication to exist.
void configureApplication(const ProgramDescription& program);

} // namespace kestrovel::runtime::qt
