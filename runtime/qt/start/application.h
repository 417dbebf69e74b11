#pragma once

#include "runtime/program_description.h"

namespace kestrovel::runtime::qt {

// Names the application as the program's description does, gives screen readers the
// runtime's own accessible interfaces, and sets the look every control but the title is
// measured against: Qt's Fusion style and one small UI face, so the fixed layout fits
// whatever desktop style the user runs; the user's colour scheme still applies. Needs the
// QApplication to exist.
void configureApplication(const ProgramDescription& program);

} // namespace kestrovel::runtime::qt
