#pragma once
// A roll count: a whole number from 1 to 10, and nothing else.

#include <optional>

namespace kestrovel::roll {

class RollCount {
public:
    static constexpr int kMin = 1;
    static constexpr int kMax = 10;

    // Empty for a number outside 1 .. 10; in a constant expression, .value() on that is a
    // compile error.
    static constexpr std::optional<RollCount> of(int n) {
        if (n < kMin || n > kMax) {
            return std::nullopt;
        }
        return RollCount(n);
    }

    constexpr int value() const { return n_; }

private:
    constexpr explicit RollCount(int n) : n_(n) {}
    int n_;
};

} // namespace kestrovel::roll
