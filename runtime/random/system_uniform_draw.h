#pragma once
// The uniform draw the program runs on, taken from the operating system's cryptographic
// generator.

#include "runtime/random/health_check.h"
#include "runtime/random/system_random.h"
#include "runtime/uniform_draw.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace kestrovel::runtime {

// Each value is k * 2^-24 with k the top 24 bits of a fresh word: exact in a float, 0
// possible, 1 never, and every one of the 2^24 values equally likely. Words are read in
// blocks, so that a draw costs a load and not a system call. Nothing seeds the sequence and
// nothing stands in for the system's generator: a fill that fails, or a block that fails
// the health tests, raises its error, and no draw is taken from that block.
class SystemUniformDraw final : public UniformDraw {
public:
    using Fill = std::function<void(std::span<std::uint32_t>)>;
    static constexpr std::size_t kBlockWords = 1024;

    // Fills the first block at once, so that a missing source is reported at start-up.
    explicit SystemUniformDraw(Fill fill = fillFromSystem);

    float next() override {
        if (used_ == block_.size()) {
            refill();
        }
        constexpr float kStep = 0x1p-24f;
        return static_cast<float>(block_[used_++] >> 8) * kStep;
    }

private:
    void refill();

    Fill fill_;
    BlockHealth health_;
    std::array<std::uint32_t, kBlockWords> block_{};
    std::size_t used_ = kBlockWords;
};

} // namespace kestrovel::runtime
