#pragma once

#include "roll/die_type.h"
#include "roll/roll_count.h"

namespace kestrovel::roll {

// Always complete: the window asks only when both a count and a die are selected.
struct RollRequest {
    RollCount count;
    DieType die;
};

} // namespace kestrovel::roll
