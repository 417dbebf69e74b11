#pragma once
// The uniform draw: the program's one pseudo-random sequence of single-precision values in
// [0, 1). The runtime owns the sequence; program code only ever asks for the next value.

#include <cstdint>
#include <random>

namespace kestrovel::runtime {

class UniformSource {
public:
    virtual ~UniformSource() = default;
    virtual float next() = 0;
};

// Each value is k * 2^-24 with k uniform over 0 .. 2^24 - 1: exact in a float, 0 possible,
// 1 never, and every one of the 2^24 values equally likely.
class UniformSequence final : public UniformSource {
public:
    explicit UniformSequence(std::seed_seq& state) : generator_(state) {}

    // The default start state, from the operating system's entropy, so that two launches
    // do not show the same rolls.
    static UniformSequence fromEntropy();

    float next() override {
        constexpr float kStep = 0x1p-24f;
        return static_cast<float>(generator_() >> 8) * kStep;
    }

private:
    std::mt19937 generator_;
};

} // namespace kestrovel::runtime
