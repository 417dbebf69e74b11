#pragma once
// The roll engine: one roll request in, its result line out, one uniform draw per roll.
// Needs only the runtime's uniform draw and floating-point fault test; knows no window.

#include "roll/result_line.h"
#include "roll/roll_request.h"
#include "runtime/uniform_draw.h"

namespace kestrovel::roll {

// Takes exactly request.count draws from `draws`, in order, and keeps nothing.
ResultLine RollDice(const RollRequest& request, runtime::UniformDraw& draws);

} // namespace kestrovel::roll
