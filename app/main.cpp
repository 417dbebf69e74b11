// Kestrovel's entry: hands the runtime the window's description and its two click handlers.

#include "runtime/program.h"
#include "window/frm_dice.h"
#include "window/handlers.h"

int main() {
    using namespace kestrovel;
    runtime::startUp({
        .startupWindow = window::frmDice,
        .clicks = {{"cmdRoll", window::cmdRoll_Click}, {"cmdQuit", window::cmdQuit_Click}},
    });
}
