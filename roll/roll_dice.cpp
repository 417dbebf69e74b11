#include "roll/roll_dice.h"

#include "roll/face_rule.h"
#include "runtime/floating_point_fault.h"

namespace kestrovel::roll {

ResultLine RollDice(const RollRequest& request, runtime::UniformDraw& draws) {
    const int faces = dieKind(request.die).faces;
    const int count = request.count.value();

    runtime::clearFloatingPointFaults();
    // A fault raised part-way leaves with the half-built line, which nobody sees.
    ResultLine line;
    for (int i = 0; i < count; ++i) {
        line.appendFace(faceOf(draws.next(), faces));
    }
    return line;
}

} // namespace kestrovel::roll
