#pragma once
// A health check on every block of words the system's generator gives, in the spirit of the
// repetition-count test of NIST SP 800-90B (4.4.1): a source that gives the same 32-bit word
// kRepetitionCutoff times in a row is taken to be stuck. A working source does that with
// odds of about 2^-64 at each word, so the check never fails one in practice; it catches a
// source that has stopped (all zero bytes, all ones, one word over and over). No test on the
// output can catch a source that only looks random: a fixed seed, a weak algorithm, a copy
// of another process's stream.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrovel::runtime {

inline constexpr std::size_t kRepetitionCutoff = 3;

// Raises RuntimeError(randomSourceUnavailable) when the block holds kRepetitionCutoff equal
// words in a row.
void checkBlockHealth(std::span<const std::uint32_t> words);

} // namespace kestrovel::runtime
