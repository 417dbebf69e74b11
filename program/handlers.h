#pragma once
// The program's two click handlers, the whole of its logic. The runtime is their only caller.

#include "runtime/form.h"

namespace kestrovel::program {

// Roll: finds the selected (count, die) pair, if any, and shows its result line in txtDisp.
void cmdRoll_Click(runtime::Form& frmDice);

// Quit: ends the program at once.
void cmdQuit_Click(runtime::Form& frmDice);

} // namespace kestrovel::program
