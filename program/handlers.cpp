#include "program/handlers.h"

#include "program/handled_controls.h"
#include "program/roll_options.h"
#include "roll/roll_dice.h"

#include <cstdint>

namespace kestrovel::program {
namespace {

using runtime::ControlRef;
using runtime::Form;

std::int16_t readOption(runtime::Control& option) {
    const runtime::OptionRead read = option.readOption();
    runtime::raiseOnFailedCall(read.status, option, "option read");
    return read.value;
}

// The description's order: both options read before the pair is decided, and both given up
// (on return) before anything follows from it.
bool pairSelected(Form& frmDice, const CountOption& count, const DieOption& die) {
    const ControlRef countOption = frmDice.fetch(count.name);
    const std::int16_t countValue = readOption(*countOption);
    const ControlRef dieOption = frmDice.fetch(die.name);
    const std::int16_t dieValue = readOption(*dieOption);
    return countValue == runtime::kOptionSelected && dieValue == runtime::kOptionSelected;
}

void showLine(Form& frmDice, const roll::ResultLine& line) {
    const ControlRef display = frmDice.fetch(kDisplayBox);
    runtime::raiseOnFailedCall(display->writeText(line.text()), *display, "text write");
}

} // namespace

void cmdRoll_Click(Form& frmDice) {
    for (const CountOption& count : kCountOptions) {
        for (const DieOption& die : kDieOptions) {
            if (pairSelected(frmDice, count, die)) {
                showLine(frmDice, roll::RollDice({count.count, die.die}, frmDice.uniformDraw()));
                break; // only this count's block: Roll goes on examining the later counts
            }
        }
    }
}

void cmdQuit_Click(Form& frmDice) {
    frmDice.endProgram();
}

} // namespace kestrovel::program
