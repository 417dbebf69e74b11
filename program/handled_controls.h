#pragma once
// The controls of frmDice that the program's code names, beside the options (roll_options.h):
// the two buttons whose clicks it handles and the box Roll writes into. frm_dice.cpp checks
// at build time that frmDice holds each, of its kind, so a name mistyped here or there fails
// the build.

#include <string_view>

namespace kestrovel::program {

inline constexpr std::string_view kRollButton = "cmdRoll";
inline constexpr std::string_view kQuitButton = "cmdQuit";
inline constexpr std::string_view kDisplayBox = "txtDisp";

} // namespace kestrovel::program
