/*
 * Walks a JPEG file's segments up to the start of its scan, storing the tables and component
 * records, then decodes the entropy-coded rest. The constructor ends with a pass over the whole
 * scan, which finds faults early and stores a mean colour for each unit. decode() opens a new
 * EntropyScan over the same bytes, so it can run repeatedly without changing the object. Its
 * blocks go into a ring of three unit rows, from which ColourRows makes the pixels. Tables have to
 * be defined before the scan header that names them.
 */
#include "runtime/pictures/baseline_jpeg.h"

#include "runtime/pictures/colour_row.h"
#include "runtime/pictures/inverse_dct.h"
#include "runtime/pictures/undecodable.h"
#include "runtime/pictures/zigzag.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace kestrovel::runtime {
namespace {

// The markers read here; every other start-of-frame is a kind of JPEG not decoded here.
enum Marker : std::uint8_t {
    kBaselineFrame = 0xC0,
    kHuffmanTables = 0xC4,
    kStartOfImage = 0xD8,
    kEndOfImage = 0xD9,
    kStartOfScan = 0xDA,
    kQuantTables = 0xDB,
    kRestartInterval = 0xDD,
};

// Covers 0xC1 to 0xCF apart from 0xC4, the Huffman tables, which lie in the same range; a
// progressive frame, 0xC2, is caught here.
constexpr bool isOtherFrame(std::uint8_t marker) {
    return marker > kBaselineFrame && marker <= 0xCF && marker != kHuffmanTables;
}

// A segment's bytes, read with every read checked against its end.
class Bytes {
public:
    Bytes(std::span<const std::uint8_t> bytes, const std::string& what)
        : bytes_(bytes), what_(what) {}

    std::uint8_t u8() {
        if (at_ >= bytes_.size()) {
            fault("it ends early");
        }
        return bytes_[at_++];
    }
    int u16() {
        // Read in its own statement because the operands of | have no fixed order: 0x01 then 0x2C
        // must give 300.
        const int high = u8();
        return high << 8 | u8();
    }
    std::span<const std::uint8_t> take(std::size_t count) {
        // Compared with what is left: at_ never passes the end, so the difference cannot wrap.
        if (count > bytes_.size() - at_) {
            fault("it ends early");
        }
        at_ += count;
        return bytes_.subspan(at_ - count, count);
    }
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(at_); }
    bool done() const { return at_ == bytes_.size(); }

    [[noreturn]] void fault(const char* why) const { raiseUndecodable(what_, why); }

private:
    std::span<const std::uint8_t> bytes_;
    // A reference, so the string has to outlive the reader.
    const std::string& what_;
    std::size_t at_ = 0;
};

} // namespace

BaselineJpeg::BaselineJpeg(std::span<const std::uint8_t> file, std::string_view what)
    : what_(what) {
    Bytes in(file, what_);
    if (in.u8() != 0xFF || in.u8() != kStartOfImage) {
        in.fault("it is not a JPEG file");
    }
    bool framed = false;
    for (;;) {
        if (in.u8() != 0xFF) {
            in.fault("a marker is missing");
        }
        std::uint8_t marker = in.u8();
        while (marker == 0xFF) {
            marker = in.u8(); // fill bytes
        }
        if (marker == kEndOfImage) {
            in.fault("it has no image data");
        }
        const int length = in.u16();
        // The length counts its own two bytes, so 2 is an empty segment and anything less would
        // become a huge size in the cast below.
        if (length < 2) {
            in.fault("a segment's length is wrong");
        }
        // Moves past the segment whatever its marker, so kinds not handled below are skipped.
        const std::span<const std::uint8_t> segment = in.take(static_cast<std::size_t>(length - 2));
        if (isOtherFrame(marker)) {
            in.fault("it is not a baseline JPEG");
        } else if (marker == kBaselineFrame) {
            readFrame(segment);
            framed = true;
        } else if (marker == kQuantTables) {
            readQuantTables(segment);
        } else if (marker == kHuffmanTables) {
            readHuffmanTables(segment);
        } else if (marker == kRestartInterval) {
            // An interval of 0 means that restart markers are not in use, so it passes.
            if (Bytes(segment, what_).u16() != 0) {
                in.fault("it has restart markers");
            }
        } else if (marker == kStartOfScan) {
            if (!framed) {
                in.fault("its image data comes before its frame");
            }
            readScanHeader(segment);
            // The scan header has been taken, so the rest starts at the first entropy-coded byte.
            // No later segment is walked.
            entropyData_ = in.rest();
            break;
        }
    }
    readThrough();
}

void BaselineJpeg::readFrame(std::span<const std::uint8_t> bytes) {
    Bytes segment(bytes, what_);
    if (segment.u8() != 8) {
        segment.fault("its samples are not 8-bit");
    }
    height_ = segment.u16();
    width_ = segment.u16();
    if (width_ == 0 || height_ == 0) {
        segment.fault("it has no size");
    }
    if (segment.u8() != 3) {
        segment.fault("it is not in colour, with three components");
    }
    for (int c = 0; c < 3; ++c) {
        components_[c].id = segment.u8();
        const int sampling = segment.u8();
        components_[c].quantTable = segment.u8();
        // The factor across is in the high four bits, the one down in the low four. The fixed unit
        // of four luma and two colour blocks fits only this layout.
        if (sampling != (c == 0 ? 0x22 : 0x11)) {
            segment.fault("its colour is not sampled 4:2:0");
        }
        // The number later indexes quantDefined_. Whether the table exists is left to
        // readScanHeader, since it may be defined after the frame.
        if (components_[c].quantTable > 3) {
            segment.fault("a component names no quantisation table");
        }
    }
}

void BaselineJpeg::readQuantTables(std::span<const std::uint8_t> bytes) {
    Bytes segment(bytes, what_);
    while (!segment.done()) {
        const int precisionAndTable = segment.u8();
        // The high four bits are the precision, 0 for 8-bit, and the low four the table. One test
        // covers both: 0x10, a 16-bit table 0, is 16 and fails just as table 4 does.
        if (precisionAndTable > 3) {
            segment.fault("a quantisation table is not 8-bit, or has no place");
        }
        // The file lists the steps in zigzag order; they are stored row by row, as nextBlock looks
        // them up.
        for (const std::uint8_t place : kNatural) {
            quant_[precisionAndTable][place] = segment.u8();
        }
        quantDefined_[precisionAndTable] = true;
    }
}

// Each table as the counts of its codes of each length, 1 to 16, then its symbols in code
// order: the codes are canonical, each length's following on from the last's.
void BaselineJpeg::readHuffmanTables(std::span<const std::uint8_t> bytes) {
    Bytes segment(bytes, what_);
    while (!segment.done()) {
        const int classAndTable = segment.u8();
        if ((classAndTable >> 4) > 1 || (classAndTable & 15) > 3) {
            segment.fault("a Huffman table has no place");
        }
        const std::span<const std::uint8_t> counts = segment.take(16);
        // The symbol list's length is the sum of the counts: 0, 2, 1 and then zeros are followed
        // by 3 symbols.
        std::size_t total = 0;
        for (const std::uint8_t count : counts) {
            total += count;
        }
        std::optional<HuffmanTable> table = huffmanTable(counts.first<16>(), segment.take(total));
        if (!table) {
            segment.fault("a Huffman table has more codes than fit");
        }
        huffman_[classAndTable >> 4][classAndTable & 15] = std::move(*table);
        huffmanDefined_[classAndTable >> 4][classAndTable & 15] = true;
    }
}

void BaselineJpeg::readScanHeader(std::span<const std::uint8_t> bytes) {
    Bytes segment(bytes, what_);
    if (segment.u8() != 3) {
        segment.fault("its scan is not of all three components");
    }
    for (Component& component : components_) {
        const int id = segment.u8();
        const int tables = segment.u8();
        // The scan must list the components in the frame's order, because nextUnit takes the first
        // as luma.
        if (id != component.id) {
            segment.fault("its scan's components are not its frame's");
        }
        component.dcTable = tables >> 4;
        component.acTable = tables & 15;
        // The range tests come first because they guard the lookups after them. Once this passes,
        // entropyScan uses the tables without testing again.
        if (component.dcTable > 3 || component.acTable > 3 ||
            !huffmanDefined_[0][component.dcTable] || !huffmanDefined_[1][component.acTable] ||
            !quantDefined_[component.quantTable]) {
            segment.fault("a component names a table it does not have");
        }
    }
    // First term 0, last term 63 and no successive approximation: each block is complete in this
    // one scan.
    if (segment.u8() != 0 || segment.u8() != 63 || segment.u8() != 0) {
        segment.fault("its scan is not sequential");
    }
}

EntropyScan BaselineJpeg::entropyScan() const {
    std::array<ScanComponent, 3> scanned{};
    for (std::size_t c = 0; c < scanned.size(); ++c) {
        const Component& component = components_[c];
        // These point into this object's tables, so the scan must not outlive the decoder.
        scanned[c] = {quant_[component.quantTable], &huffman_[0][component.dcTable],
                      &huffman_[1][component.acTable]};
    }
    return EntropyScan(entropyData_, scanned, what_);
}

// Through the whole scan once: any fault shows now, and the DC terms give each unit's mean.
void BaselineJpeg::readThrough() {
    EntropyScan scan = entropyScan();
    std::int32_t blocks[kUnitBlocks][64];
    bool detailed[kUnitBlocks];
    for (int unit = 0; unit < unitColumns() * unitRows(); ++unit) {
        scan.nextUnit(blocks, detailed);
        int luma = 0;
        for (int block = 0; block < kLumaBlocks; ++block) {
            luma += flatSample(blocks[block][0]);
        }
        // Adding half the divisor rounds to the nearest: a sum of 406 gives 408 / 4 = 102, not
        // 101.
        unitMeans_.push_back(rgbOf((luma + kLumaBlocks / 2) / kLumaBlocks,
                                   flatSample(blocks[kLumaBlocks][0]),
                                   flatSample(blocks[kLumaBlocks + 1][0])));
    }
}

Rgb BaselineJpeg::unitMean(int column, int row) const {
    // Relies on readThrough adding the means left to right, top to bottom; column and row must be
    // below unitColumns() and unitRows().
    return unitMeans_[static_cast<std::size_t>(row * unitColumns() + column)];
}

// A unit row at a time, each unit's blocks straight into the samples of its row. A row of
// pixels needs the colour rows either side of its own, so pixels come out one unit row
// behind, and the samples of three unit rows are kept: the one before for the colour row
// above, the one being put out, the one after for the colour row below.
void BaselineJpeg::decode(const RowSink& sink) const {
    const int units = unitColumns();
    // The strides cover whole units, leaving room for blocks that overhang the right edge: a width
    // of 20 makes 2 units, a luma stride of 32 and a colour stride of 16.
    const int lumaStride = units * kUnitSize;
    const int colourStride = units * kUnitSize / 2;
    const int lumaSize = lumaStride * kUnitSize;
    const int colourSize = colourStride * kUnitSize / 2;
    const int slotSize = lumaSize + 2 * colourSize;
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(3 * slotSize));
    // Unit row 3 reuses the slot of unit row 0, which no remaining pixel row needs by then.
    auto slot = [&](int unitRow) { return samples.data() + (unitRow % 3) * slotSize; };

    EntropyScan scan = entropyScan();
    std::int32_t blocks[kUnitBlocks][64];
    bool detailed[kUnitBlocks];
    auto decodeUnitRow = [&](int unitRow) {
        std::uint8_t* luma = slot(unitRow);
        std::uint8_t* colour = luma + lumaSize;
        for (int unit = 0; unit < units; ++unit) {
            scan.nextUnit(blocks, detailed);
            for (int block = 0; block < kUnitBlocks; ++block) {
                // Luma blocks lie two by two: block 3 of unit 1 starts 8 rows down and 16 + 8 = 24
                // samples across. The Cb plane follows the luma, and Cr follows Cb.
                std::uint8_t* at =
                    block < kLumaBlocks
                        ? luma + (block / 2) * 8 * lumaStride + unit * kUnitSize + (block % 2) * 8
                        : colour + (block - kLumaBlocks) * colourSize + unit * 8;
                const int stride = block < kLumaBlocks ? lumaStride : colourStride;
                if (detailed[block]) {
                    inverseDct(blocks[block], at, stride);
                } else {
                    // With a DC term alone the whole block is one value, so the inverse DCT is
                    // skipped.
                    const std::uint8_t flat = flatSample(blocks[block][0]);
                    for (int row = 0; row < 8; ++row) {
                        std::memset(at + row * stride, flat, 8);
                    }
                }
            }
        }
    };
    const int colourHeight = (height_ + 1) / 2;
    auto colourRow = [&](int component, int row) {
        return slot(row / 8) + lumaSize + component * colourSize + (row % 8) * colourStride;
    };

    ColourRows rows(width_);
    std::vector<Rgb> pixels(static_cast<std::size_t>(width_));
    decodeUnitRow(0);
    for (int unitRow = 0; unitRow < unitRows(); ++unitRow) {
        // Decoded one ahead because pixel row 15 needs colour row 8, the first of the next unit
        // row. The scan only runs forwards, so each unit row is decoded once and in order.
        if (unitRow + 1 < unitRows()) {
            decodeUnitRow(unitRow + 1);
        }
        // Leaves out the rows that only pad the last unit: at a height of 20, the second unit row
        // gives rows 16 to 19.
        const int end = std::min(height_, (unitRow + 1) * kUnitSize);
        for (int row = unitRow * kUnitSize; row < end; ++row) {
            const int nearer = row / 2;
            // Even rows lean on the colour row above and odd ones on the row below: row 16 uses 8
            // and 7, row 17 uses 8 and 9. At the edges the clamp repeats the nearer row.
            const int further =
                std::clamp(row % 2 == 0 ? nearer - 1 : nearer + 1, 0, colourHeight - 1);
            rows.convert(slot(unitRow) + (row % kUnitSize) * lumaStride,
                         {colourRow(0, nearer), colourRow(0, further)},
                         {colourRow(1, nearer), colourRow(1, further)}, pixels);
            // The same buffer is refilled for each row, so a sink has to copy whatever it keeps.
            sink(row, pixels);
        }
    }
}

} // namespace kestrovel::runtime
