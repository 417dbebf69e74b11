#pragma once
// The inverse DCT of one 8 x 8 block, libjpeg's accurate integer form (Loeffler, Ligtenberg
// and Moschytz's factorisation in 13-bit fixed point), so that its samples are the ones
// libjpeg gives by default, to the last bit.

#include <algorithm>
#include <cstdint>

namespace kestrovel::runtime {

// `coefficients`: dequantised, in natural (row by row) order. Writes the block's samples,
// level-shifted and clamped to 0..255, eight rows of eight, `stride` bytes apart.
void inverseDct(const std::int32_t (&coefficients)[64], std::uint8_t* samples, int stride);

// The one sample of every pixel of a block whose only term is the DC `dc` (dequantised), as
// inverseDct works it out: the block's mean.
constexpr std::uint8_t flatSample(std::int32_t dc) {
    return static_cast<std::uint8_t>(std::clamp(((dc + 4) >> 3) + 128, 0, 255));
}

} // namespace kestrovel::runtime
