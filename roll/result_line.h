#pragma once
// A result line: faces as their digits alone, joined by " : ", built left to right.
// Its longest form, the most rolls of the largest die, lives in a fixed buffer sized from
// those two tables, so no die or count they allow can overrun it.

#include "roll/die_type.h"
#include "roll/roll_count.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace kestrovel::roll {

constexpr std::size_t decimalDigits(int number) {
    std::size_t digits = 1;
    for (; number >= 10; number /= 10) {
        ++digits;
    }
    return digits;
}

class ResultLine {
public:
    static constexpr std::string_view kSeparator = " : ";
    static constexpr std::size_t kCapacity =
        RollCount::kMax * decimalDigits(largestFace()) + (RollCount::kMax - 1) * kSeparator.size();

    // Appends the separator first unless this is the first face, a face of a die in the table.
    void appendFace(int face) {
        if (size_ != 0) {
            kSeparator.copy(chars_.data() + size_, kSeparator.size());
            size_ += kSeparator.size();
        }
        size_ = static_cast<std::size_t>(
            std::to_chars(chars_.data() + size_, chars_.data() + chars_.size(), face).ptr -
            chars_.data());
    }

    std::string_view text() const { return {chars_.data(), size_}; }

private:
    std::array<char, kCapacity> chars_{};
    std::size_t size_ = 0;
};

} // namespace kestrovel::roll
