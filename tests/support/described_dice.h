#pragma once
// The nine dice and their option buttons as the program's description lists them, written out
// here rather than taken from the tables under test: a wrong face count or a remapped option
// there fails a test against these. The order is the one in which Roll examines the dice.

#include "roll/die_type.h"

#include <array>

namespace kestrovel::testing {

struct DescribedDie {
    roll::DieType type;
    int faces;
    const char* option;
};

inline constexpr std::array<DescribedDie, 9> kDescribedDice{{
    {roll::DieType::d2, 2, "optD2"},
    {roll::DieType::d4, 4, "optD4"},
    {roll::DieType::d6, 6, "optD6"},
    {roll::DieType::d8, 8, "optD8"},
    {roll::DieType::d10, 10, "optD10"},
    {roll::DieType::d12, 12, "optD12"},
    {roll::DieType::d20, 20, "optD20"},
    {roll::DieType::d30, 30, "optD30"},
    {roll::DieType::d100, 100, "optd100"},
}};

// The roll-count options in the order Roll examines them: the i-th makes i rolls.
inline constexpr std::array<const char*, 10> kDescribedCountOptions{
    "opt1", "opt2", "opt3", "opt4", "opt5", "opt6", "opt7", "opt8", "opt9", "opt10"};

} // namespace kestrovel::testing
