#pragma once
// A block's 64 terms are stored in zigzag order, from the lowest frequencies to the highest;
// kNatural maps each to its place row by row.

#include <array>
#include <cstdint>

namespace kestrovel::runtime {

inline constexpr auto kNatural = [] {
    std::array<std::uint8_t, 64> natural{};
    std::size_t k = 0;
    for (int diagonal = 0; diagonal < 15; ++diagonal) {
        for (int i = 0; i <= diagonal; ++i) {
            const int row = diagonal % 2 == 0 ? diagonal - i : i;
            const int column = diagonal - row;
            if (row < 8 && column < 8) {
                natural[k++] = static_cast<std::uint8_t>(row * 8 + column);
            }
        }
    }
    return natural;
}();

} // namespace kestrovel::runtime
