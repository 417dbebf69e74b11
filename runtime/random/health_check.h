#pragma once
// The continuous health tests of NIST SP 800-90B (4.4) on every block of words the system's
// generator gives, before any draw is taken from it: the repetition count test and the
// adaptive proportion test, on the block's bytes as they come, with the cut-offs for a
// source of full-entropy bytes and a false alarm at most 2^-40 in each test. Each byte place
// of the words is a stream of its own: a draw takes whole words, and a fault in one place of
// every word (the top byte stuck) hides in the bytes taken all in one stream, whose windows
// always begin at the same place of a word. And, as FIPS 140-2's continuous test does, a
// block that begins as the one before it did is a source repeating itself.
//
// They catch a source that has stopped, fallen far from uniform or loops; no test on the
// output can catch one that only looks random: a fixed seed, a weak algorithm, a copy of
// another process's stream.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kestrovel::runtime {

// A sound byte source repeats one byte so often with odds of 2^-8 for each sample after the
// first: 1 + ceil(40 / 8).
inline constexpr std::size_t kRepetitionCutoff = 6;
// In a window of 512 bytes, the first byte's value seen this often, itself included: the
// least count a sound source reaches with odds under 2^-40 (2^-40.9; 19 is 2^-37.6).
inline constexpr std::size_t kProportionWindow = 512;
inline constexpr std::size_t kProportionCutoff = 20;
// How much of a block is compared with the last one's beginning: equal by chance with odds
// of 2^-128.
inline constexpr std::size_t kRepeatWords = 4;

class BlockHealth {
public:
    // Raises RuntimeError(randomSourceUnavailable), naming the test that failed, for a
    // block that fails one; remembers the block's beginning for the next.
    void check(std::span<const std::uint32_t> words);

private:
    std::optional<std::array<std::uint32_t, kRepeatWords>> lastBeginning_;
};

} // namespace kestrovel::runtime
