#include "runtime/pictures/colour_row.h"

namespace kestrovel::runtime {
namespace {

// ITU-R BT.601's factors in 16-bit fixed point, each term rounded as libjpeg's tables
// round it.
constexpr int kScaleBits = 16;
constexpr int kHalf = 1 << (kScaleBits - 1);
constexpr int kRedFromCr = 91881;   // 1.402
constexpr int kBlueFromCb = 116130; // 1.772
constexpr int kGreenFromCr = 46802; // 0.71414
constexpr int kGreenFromCb = 22554; // 0.34414

constexpr Rgb clampSample(int value) {
    return static_cast<Rgb>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Per pixel, and so kept here where a row's loop can take it in.
constexpr Rgb pixel(int y, int cb, int cr) {
    cb -= 128;
    cr -= 128;
    const Rgb red = clampSample(y + ((kRedFromCr * cr + kHalf) >> kScaleBits));
    const Rgb green =
        clampSample(y + ((kHalf - kGreenFromCb * cb - kGreenFromCr * cr) >> kScaleBits));
    const Rgb blue = clampSample(y + ((kBlueFromCb * cb + kHalf) >> kScaleBits));
    return 0xff000000u | red << 16 | green << 8 | blue;
}

} // namespace

Rgb rgbOf(int y, int cb, int cr) {
    return pixel(y, cb, cr);
}

ColourRows::ColourRows(int width)
    : sums_(static_cast<std::size_t>((width + 1) / 2)), cb_(2 * sums_.size()),
      cr_(2 * sums_.size()) {}

// Down: 3 parts the nearer row to 1 the further. Across: each pair of output samples lies a
// quarter of a colour sample either side of its centre, 3:1 towards it, rounded up on the
// left and down on the right; the edge samples stand in for their missing neighbours.
void ColourRows::upsample(ColourSamples samples, std::vector<int>& full) {
    const std::size_t half = sums_.size();
    for (std::size_t i = 0; i < half; ++i) {
        sums_[i] = 3 * samples.nearer[i] + samples.further[i];
    }
    auto pair = [&](std::size_t i, int left, int right) {
        full[2 * i] = (3 * sums_[i] + left + 8) >> 4;
        full[2 * i + 1] = (3 * sums_[i] + right + 7) >> 4;
    };
    pair(0, sums_[0], sums_[half > 1 ? 1 : 0]);
    for (std::size_t i = 1; i + 1 < half; ++i) {
        pair(i, sums_[i - 1], sums_[i + 1]);
    }
    if (half > 1) {
        pair(half - 1, sums_[half - 2], sums_[half - 1]);
    }
}

void ColourRows::convert(const std::uint8_t* luma, ColourSamples cb, ColourSamples cr,
                         std::span<Rgb> out) {
    upsample(cb, cb_);
    upsample(cr, cr_);
    for (std::size_t x = 0; x < out.size(); ++x) {
        out[x] = pixel(luma[x], cb_[x], cr_[x]);
    }
}

} // namespace kestrovel::runtime
