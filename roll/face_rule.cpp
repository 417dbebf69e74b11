/*
 * Refuses an out-of-range draw before computing, then tests the fault flags before converting the
 * result to int.
 */
#include "roll/face_rule.h"

#include "runtime/floating_point_fault.h"

#include <cmath>

namespace kestrovel::roll {

int faceOf(float draw, int faces) {
    // Negated so that NaN, which fails both comparisons, raises too.
    if (!(draw >= 0.0f && draw < 1.0f)) {
        runtime::raiseFloatingPointError();
    }
    const double sum = static_cast<double>(draw) * faces + 1.0;
    runtime::raiseOnFloatingPointFault();
    return static_cast<int>(std::floor(sum));
}

} // namespace kestrovel::roll
