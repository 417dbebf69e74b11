#pragma once
// How the program's process ends.

namespace kestrovel::runtime {

// By Quit or by closing the window.
inline constexpr int kEndedNormally = 0;
// After an error was reported.
inline constexpr int kEndedByError = 1;

} // namespace kestrovel::runtime
