/*
 * Joins the window's layout to its handlers in one description, which names the startup window and
 * pairs each button's name with its click function.
 */
#include "window/program.h"

#include "window/frm_dice.h"
#include "window/handlers.h"

namespace kestrovel::window {

runtime::ProgramDescription kestrovelDescription() {
    return {
        .name = "Kestrovel",
        .executable = "kestrovel",
        .desktopId = "org.kestrovel.Kestrovel",
        .startupWindow = frmDice,
        .clicks = {{"cmdRoll", cmdRoll_Click}, {"cmdQuit", cmdQuit_Click}},
    };
}

} // namespace kestrovel::window
