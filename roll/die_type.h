/*
 * Uses each enumerator's value as its row number in the table, so finding a die's faces is a plain
 * index, and a compile-time check keeps the two in step.
 */
#pragma once
// The nine die kinds and their face counts, in one table.

#include <algorithm>
#include <array>
#include <cstddef>

namespace kestrovel::roll {

enum class DieType { d2, d4, d6, d8, d10, d12, d20, d30, d100 };

struct DieKind {
    DieType type;
    int faces;
};

inline constexpr auto kDieKinds = std::to_array<DieKind>({
    {DieType::d2, 2},
    {DieType::d4, 4},
    {DieType::d6, 6},
    {DieType::d8, 8},
    {DieType::d10, 10},
    {DieType::d12, 12},
    {DieType::d20, 20},
    {DieType::d30, 30},
    {DieType::d100, 100},
});

// DieType::d20 has value 6, and row 6 holds 20 faces. The index is not range-checked, so the
// argument must be a named enumerator.
constexpr const DieKind& dieKind(DieType type) {
    return kDieKinds[static_cast<std::size_t>(type)];
}

constexpr bool tableIsInEnumOrder() {
    for (std::size_t i = 0; i < kDieKinds.size(); ++i) {
        if (static_cast<std::size_t>(kDieKinds[i].type) != i) {
            return false;
        }
    }
    return true;
}
// The size test counts up to d100, which therefore has to stay the last enumerator: 8 + 1 = 9
// rows.
static_assert(tableIsInEnumOrder() &&
                  kDieKinds.size() == static_cast<std::size_t>(DieType::d100) + 1,
              "dieKind() indexes kDieKinds by DieType: one row for each, in order");

constexpr int largestFace() {
    return std::ranges::max(kDieKinds, {}, &DieKind::faces).faces;
}

} // namespace kestrovel::roll
