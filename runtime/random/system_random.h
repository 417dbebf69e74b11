#pragma once
// The operating system's cryptographic random generator: getrandom(2) on Linux (the kernel's
// ChaCha20 generator), BCryptGenRandom on Windows.

#include <cstdint>
#include <span>
#include <string_view>

namespace kestrovel::runtime {

// Fills every word, or raises RuntimeError(randomSourceUnavailable) with the system's reason.
void fillFromSystem(std::span<std::uint32_t> words);

// The error a failing source raises.
[[noreturn]] void raiseRandomSourceUnavailable(std::string_view reason);

} // namespace kestrovel::runtime
