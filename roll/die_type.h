#pragma once
// The nine die kinds: their face counts and labels, in one table.

#include <array>
#include <cstddef>
#include <string_view>

namespace kestrovel::roll {

enum class DieType { d2, d4, d6, d8, d10, d12, d20, d30, d100 };

struct DieKind {
    DieType type;
    int faces;
    std::string_view label;
};

inline constexpr std::array<DieKind, 9> kDieKinds{{
    {DieType::d2, 2, "d2"},
    {DieType::d4, 4, "d4"},
    {DieType::d6, 6, "d6"},
    {DieType::d8, 8, "d8"},
    {DieType::d10, 10, "d10"},
    {DieType::d12, 12, "d12"},
    {DieType::d20, 20, "d20"},
    {DieType::d30, 30, "d30"},
    {DieType::d100, 100, "d100"},
}};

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
static_assert(tableIsInEnumOrder(), "dieKind() indexes kDieKinds by DieType");

} // namespace kestrovel::roll
