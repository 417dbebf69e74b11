#include "program/program.h"

#include "program/frm_dice.h"
#include "program/handlers.h"

namespace kestrovel::program {

runtime::ProgramDescription kestrovelDescription() {
    return {
        .name = "Kestrovel",
        .executable = "kestrovel",
        .desktopId = "org.kestrovel.Kestrovel",
        .startupWindow = frmDice,
        .clicks = {{"cmdRoll", cmdRoll_Click}, {"cmdQuit", cmdQuit_Click}},
    };
}

} // namespace kestrovel::program
