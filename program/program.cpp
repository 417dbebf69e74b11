/*
 * Ties each handled button's name to its click handler and returns them with the startup window
 * and the application's names as one value.
 */
#include "program/program.h"

#include "program/frm_dice.h"
#include "program/handled_controls.h"
#include "program/handlers.h"

namespace kestrovel::program {

runtime::ProgramDescription kestrovelDescription() {
    return {
        .name = "Kestrovel",
        .executable = "kestrovel",
        .desktopId = "org.kestrovel.Kestrovel",
        .startupWindow = frmDice,
        .clicks = {{kRollButton, cmdRoll_Click}, {kQuitButton, cmdQuit_Click}},
    };
}

} // namespace kestrovel::program
