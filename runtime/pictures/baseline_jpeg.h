#pragma once
// The JPEG files the artwork is made of, decoded without holding the picture: baseline
// (sequential, Huffman-coded), 8-bit, YCbCr with the luma sampled 2 x 2 (4:2:0), no restart
// markers. Each decode hands the rows over one at a time, top to bottom, for the caller to
// draw, and keeps only the samples of the three rows of 16 x 16 units it is working on. The
// arithmetic is libjpeg's by default (the accurate integer inverse DCT, the triangular
// upsampling of the colour, the fixed-point conversion to RGB), so the rows are the ones a
// JPEG library gives.

#include "runtime/pictures/entropy_scan.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrovel::runtime {

// A pixel as 0xffRRGGBB.
using Rgb = std::uint32_t;

class BaselineJpeg {
public:
    // One row of pixels, `row` counted from the top.
    using RowSink = std::function<void(int row, std::span<const Rgb> pixels)>;

    // Reads `file` (which must outlive the decoder) through to its end once, to find any
    // fault now and not at a paint. Raises RuntimeError for a file it cannot decode, with
    // `what` (the file's role and name) in the message.
    BaselineJpeg(std::span<const std::uint8_t> file, std::string_view what);

    int width() const { return width_; }
    int height() const { return height_; }

    // Decodes the picture again, giving every row to `sink` in order.
    void decode(const RowSink& sink) const;

    // The picture at a sixteenth of its size, from the DC terms: each pixel the mean colour
    // of a unit of 16 x 16 pixels (its luma's four blocks and their two colour blocks).
    static constexpr int kUnitSize = 16;
    Rgb unitMean(int column, int row) const;
    int unitColumns() const { return (width_ + kUnitSize - 1) / kUnitSize; }
    int unitRows() const { return (height_ + kUnitSize - 1) / kUnitSize; }

private:
    struct Component {
        int id = 0;
        int quantTable = 0;
        int dcTable = 0;
        int acTable = 0;
    };

    void readFrame(std::span<const std::uint8_t> segment);
    void readQuantTables(std::span<const std::uint8_t> segment);
    void readHuffmanTables(std::span<const std::uint8_t> segment);
    void readScanHeader(std::span<const std::uint8_t> segment);
    void readThrough();
    EntropyScan entropyScan() const;

    std::string what_;
    std::span<const std::uint8_t> entropyData_; // the scan, from its first byte to the end
    int width_ = 0;
    int height_ = 0;
    std::uint16_t quant_[4][64] = {}; // in natural (row by row) order
    bool quantDefined_[4] = {};
    HuffmanTable huffman_[2][4]; // DC, AC
    bool huffmanDefined_[2][4] = {};
    Component components_[3];
    std::vector<Rgb> unitMeans_;
};

} // namespace kestrovel::runtime
