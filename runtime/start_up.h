#pragma once
// The runtime's start-up, which the program's entry calls and the windowing toolkit's
// runtime implements.

#include "runtime/program_description.h"

namespace kestrovel::runtime {

// Builds and shows the window, runs the event loop, and ends the process when the program
// ends: by endProgram or by the window closing (kEndedNormally), or by an error a handler let
// out (reported, then kEndedByError). Never returns.
[[noreturn]] void startUp(const ProgramDescription& program);

} // namespace kestrovel::runtime
