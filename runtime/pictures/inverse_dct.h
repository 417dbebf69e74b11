#pragma once
// The inverse DCT of one 8 x 8 block, libjpeg's accurate integer form (Loeffler, Ligtenberg
// and Moschytz's factorisation in 13-bit fixed point), so that its samples are the ones
// libjpeg gives by default, to the last bit.

#include <cstdint>

namespace kestrovel::runtime {

// `coefficients`: dequantised, in natural (row by row) order. Writes the block's samples,
// level-shifted and clamped to 0..255, eight rows of eight, `stride` bytes apart.
void inverseDct(const std::int32_t (&coefficients)[64], std::uint8_t* samples, int stride);

} // namespace kestrovel::runtime
