#pragma once
// Rows of a 4:2:0 picture in RGB: the colour samples, at half the width and half the height,
// brought up to the luma's size as libjpeg does by default (each the triangle-weighted mean
// of the nearest colour samples, 3:1 across and 3:1 down), then converted with libjpeg's
// fixed-point YCbCr to RGB.

#include "runtime/pictures/baseline_jpeg.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kestrovel::runtime {

// The colour samples for one output row: the row nearest to it and the one on its other
// side (the same row at the picture's top and bottom edges), at half the width.
struct ColourSamples {
    const std::uint8_t* nearer;
    const std::uint8_t* further;
};

// The working rows for pictures `width` pixels wide.
class ColourRows {
public:
    explicit ColourRows(int width);

    // Writes the row's pixels from its `luma` and its Cb and Cr samples.
    void convert(const std::uint8_t* luma, ColourSamples cb, ColourSamples cr, std::span<Rgb> out);

private:
    void upsample(ColourSamples samples, std::vector<int>& full);

    std::vector<int> sums_; // down, at half the width
    std::vector<int> cb_;   // at the full width
    std::vector<int> cr_;
};

// A pixel of the YCbCr colour `y`, `cb`, `cr`.
Rgb rgbOf(int y, int cb, int cr);

} // namespace kestrovel::runtime
