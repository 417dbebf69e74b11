#include "roll/roll_dice.h"

#include "roll/face_rule.h"
#include "runtime/floating_point_fault.h"

#include <array>

namespace kestrovel::roll {

ResultLine RollDice(const RollRequest& request, runtime::UniformSource& draws) {
    const int faces = dieKind(request.die).faces;
    const int count = request.count.value();

    runtime::clearFloatingPointFaults();
    std::array<int, RollCount::kMax> rolled{};
    for (int i = 0; i < count; ++i) {
        rolled[static_cast<std::size_t>(i)] = faceOf(draws.next(), faces);
    }

    ResultLine line;
    for (int i = 0; i < count; ++i) {
        line.appendFace(rolled[static_cast<std::size_t>(i)]);
    }
    return line;
}

} // namespace kestrovel::roll
