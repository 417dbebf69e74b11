/*
 * Translates button names into roll counts and dice through two compile-time tables. cmdRoll_Click
 * walks them as nested loops, counts outside and dice inside, so with nothing selected it examines
 * all 10 x 9 = 90 pairs.
 */
#pragma once
// What each option button of frmDice means to the Roll command, in the order Roll tests them.

#include "roll/die_type.h"
#include "roll/roll_count.h"

#include <array>
#include <string_view>

namespace kestrovel::program {

struct CountOption {
    std::string_view name;
    // RollCount has no default constructor, so a row without a count does not compile.
    roll::RollCount count;
};

struct DieOption {
    std::string_view name;
    roll::DieType die;
};

inline constexpr auto kCountOptions = std::to_array<CountOption>({
    {"opt1", roll::RollCount::of(1).value()},
    {"opt2", roll::RollCount::of(2).value()},
    {"opt3", roll::RollCount::of(3).value()},
    {"opt4", roll::RollCount::of(4).value()},
    {"opt5", roll::RollCount::of(5).value()},
    {"opt6", roll::RollCount::of(6).value()},
    {"opt7", roll::RollCount::of(7).value()},
    {"opt8", roll::RollCount::of(8).value()},
    {"opt9", roll::RollCount::of(9).value()},
    {"opt10", roll::RollCount::of(10).value()},
});

// The lower-case d in optd100 is the control's own spelling, and names are matched exactly.
inline constexpr auto kDieOptions = std::to_array<DieOption>({
    {"optD2", roll::DieType::d2},
    {"optD4", roll::DieType::d4},
    {"optD6", roll::DieType::d6},
    {"optD8", roll::DieType::d8},
    {"optD10", roll::DieType::d10},
    {"optD12", roll::DieType::d12},
    {"optD20", roll::DieType::d20},
    {"optD30", roll::DieType::d30},
    {"optd100", roll::DieType::d100},
});

} // namespace kestrovel::program
