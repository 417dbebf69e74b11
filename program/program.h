#pragma once
// Kestrovel as the runtime starts it: its name, its one window and its two click handlers.
// The entry, the tests and the benchmarks all start this one description.

#include "runtime/program_description.h"

namespace kestrovel::program {

runtime::ProgramDescription kestrovelDescription();

} // namespace kestrovel::program
