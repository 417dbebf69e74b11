#include "runtime/pictures/baseline_jpeg.h"

#include "runtime/pictures/colour_row.h"
#include "runtime/pictures/inverse_dct.h"
#include "runtime/runtime_error.h"

#include <algorithm>
#include <array>
#include <cstring>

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

constexpr bool isOtherFrame(std::uint8_t marker) {
    return marker > kBaselineFrame && marker <= 0xCF && marker != kHuffmanTables;
}

// The blocks of a 4:2:0 unit of 16 x 16 pixels: four luma, one Cb, one Cr.
constexpr int kLumaBlocks = 4;
constexpr int kUnitBlocks = kLumaBlocks + 2;

// Coefficients arrive in zigzag order; `kNatural` maps each to its place row by row.
constexpr auto kNatural = [] {
    std::array<std::uint8_t, 64> natural{};
    std::size_t k = 0;
    for (int diagonal = 0; diagonal < 15; ++diagonal) {
        for (int i = 0; i <= diagonal; ++i) {
            const int row = diagonal % 2 == 0 ? diagonal - i : i;
            const int column = diagonal - row;
            if (row < 8 && column < 8) {
                natural[k++] = static_cast<std::uint8_t>(row * 8 + column);
            }
        }
    }
    return natural;
}();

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
        const int high = u8();
        return high << 8 | u8();
    }
    std::span<const std::uint8_t> take(std::size_t count) {
        if (count > bytes_.size() - at_) {
            fault("it ends early");
        }
        at_ += count;
        return bytes_.subspan(at_ - count, count);
    }
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(at_); }
    bool done() const { return at_ == bytes_.size(); }

    [[noreturn]] void fault(const char* why) const {
        throw RuntimeError(ErrorNumber::resourceMissing, "cannot decode the " + what_ + ": " + why);
    }

private:
    std::span<const std::uint8_t> bytes_;
    const std::string& what_;
    std::size_t at_ = 0;
};

} // namespace

// The entropy-coded data, a block's coefficients at a time.
class BaselineJpeg::Scan {
public:
    explicit Scan(const BaselineJpeg& jpeg) : jpeg_(jpeg), data_(jpeg.entropyData_) {}

    // The next unit's six blocks, dequantised, in natural order; for each, whether any term
    // but the DC is there.
    void nextUnit(std::int32_t (&blocks)[kUnitBlocks][64], bool (&detailed)[kUnitBlocks]) {
        for (int block = 0; block < kUnitBlocks; ++block) {
            const int component = block < kLumaBlocks ? 0 : block - kLumaBlocks + 1;
            detailed[block] =
                nextBlock(jpeg_.components_[component], predictions_[component], blocks[block]);
        }
    }

private:
    [[noreturn]] void fault(const char* why) const {
        throw RuntimeError(ErrorNumber::resourceMissing,
                           "cannot decode the " + jpeg_.what_ + ": " + why);
    }

    bool nextBlock(const Component& component, std::int32_t& prediction,
                   std::int32_t (&block)[64]) {
        const std::uint16_t* quant = jpeg_.quant_[component.quantTable];
        std::fill_n(block, 64, 0);
        const int size = symbol(jpeg_.huffman_[0][component.dcTable]);
        if (size > 11) {
            fault("a DC term is out of range");
        }
        // Kept within 16 bits, as the coefficients of an 8-bit picture are.
        prediction = std::clamp(prediction + value(size), -32768, 32767);
        block[0] = prediction * quant[0];
        bool detailed = false;
        const HuffmanTable& ac = jpeg_.huffman_[1][component.acTable];
        for (int k = 1; k < 64;) {
            const int run = symbol(ac);
            const int zeros = run >> 4;
            const int bits = run & 15;
            if (bits == 0) {
                if (zeros != 15) {
                    break; // the end of the block
                }
                k += 16;
                continue;
            }
            k += zeros;
            if (k > 63) {
                fault("a block has more than 64 terms");
            }
            block[kNatural[k]] = value(bits) * quant[kNatural[k]];
            detailed = true;
            ++k;
        }
        return detailed;
    }

    // Keeps at least 57 bits in hand. A marker ends the data: after it come zero bits,
    // counted, so that taking any of them is a fault.
    void fill() {
        while (count_ <= 56) {
            std::uint64_t byte = 0;
            if (!ended_ && at_ < data_.size()) {
                byte = data_[at_++];
                if (byte == 0xFF) {
                    if (at_ < data_.size() && data_[at_] == 0x00) {
                        ++at_; // a stuffed zero: the 0xFF is data
                    } else {
                        ended_ = true; // a marker
                    }
                }
            } else {
                ended_ = true;
            }
            if (ended_) {
                byte = 0;
                padding_ += 8;
            }
            bits_ |= byte << (56 - count_);
            count_ += 8;
        }
    }

    int take(int count) {
        const auto taken = static_cast<int>(bits_ >> (64 - count));
        bits_ <<= count;
        count_ -= count;
        if (count_ < padding_) {
            fault("its image data ends early");
        }
        return taken;
    }

    int symbol(const HuffmanTable& table) {
        fill();
        const std::uint16_t fast = table.fast[bits_ >> (64 - 9)];
        if (fast != 0) {
            take(fast >> 8);
            return fast & 0xFF;
        }
        const auto next = static_cast<std::int32_t>(bits_ >> (64 - 16));
        for (int length = 10; length <= 16; ++length) {
            const std::int32_t code = next >> (16 - length);
            if (code <= table.largestCode[length]) {
                take(length);
                return table.symbols[static_cast<std::size_t>(table.firstIndex[length] + code -
                                                              table.firstCode[length])];
            }
        }
        fault("its image data holds a code no table has");
    }

    // A term of `size` bits: its magnitude in them, and negative where the first is 0.
    int value(int size) {
        if (size == 0) {
            return 0;
        }
        fill();
        const int bits = take(size);
        return bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
    }

    const BaselineJpeg& jpeg_;
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
    std::uint64_t bits_ = 0; // the next bits, from the top
    int count_ = 0;
    int padding_ = 0; // zero bits put in past the data's end
    bool ended_ = false;
    std::int32_t predictions_[3] = {};
};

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
        if (length < 2) {
            in.fault("a segment's length is wrong");
        }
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
            if (Bytes(segment, what_).u16() != 0) {
                in.fault("it has restart markers");
            }
        } else if (marker == kStartOfScan) {
            if (!framed) {
                in.fault("its image data comes before its frame");
            }
            readScanHeader(segment);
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
        if (sampling != (c == 0 ? 0x22 : 0x11)) {
            segment.fault("its colour is not sampled 4:2:0");
        }
        if (components_[c].quantTable > 3) {
            segment.fault("a component names no quantisation table");
        }
    }
}

void BaselineJpeg::readQuantTables(std::span<const std::uint8_t> bytes) {
    Bytes segment(bytes, what_);
    while (!segment.done()) {
        const int precisionAndTable = segment.u8();
        if (precisionAndTable > 3) {
            segment.fault("a quantisation table is not 8-bit, or has no place");
        }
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
        HuffmanTable& table = huffman_[classAndTable >> 4][classAndTable & 15];
        table = HuffmanTable{};
        std::array<int, 17> counts{};
        for (int length = 1; length <= 16; ++length) {
            counts[static_cast<std::size_t>(length)] = segment.u8();
        }
        std::int32_t code = 0;
        for (int length = 1; length <= 16; ++length) {
            const int count = counts[static_cast<std::size_t>(length)];
            table.firstIndex[length] = static_cast<std::int32_t>(table.symbols.size());
            table.firstCode[length] = code;
            table.largestCode[length] = count > 0 ? code + count - 1 : -1;
            for (int i = 0; i < count; ++i, ++code) {
                if (code >= (1 << length)) {
                    segment.fault("a Huffman table has more codes than fit");
                }
                const std::uint8_t symbol = segment.u8();
                table.symbols.push_back(symbol);
                if (length <= 9) {
                    const int first = code << (9 - length);
                    std::fill_n(table.fast + first, 1 << (9 - length),
                                static_cast<std::uint16_t>(length << 8 | symbol));
                }
            }
            code <<= 1;
        }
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
        if (id != component.id) {
            segment.fault("its scan's components are not its frame's");
        }
        component.dcTable = tables >> 4;
        component.acTable = tables & 15;
        if (component.dcTable > 3 || component.acTable > 3 ||
            !huffmanDefined_[0][component.dcTable] || !huffmanDefined_[1][component.acTable] ||
            !quantDefined_[component.quantTable]) {
            segment.fault("a component names a table it does not have");
        }
    }
    if (segment.u8() != 0 || segment.u8() != 63 || segment.u8() != 0) {
        segment.fault("its scan is not sequential");
    }
}

// Through the whole scan once: any fault shows now, and the DC terms give each unit's mean.
void BaselineJpeg::readThrough() {
    Scan scan(*this);
    std::int32_t blocks[kUnitBlocks][64];
    bool detailed[kUnitBlocks];
    for (int unit = 0; unit < unitColumns() * unitRows(); ++unit) {
        scan.nextUnit(blocks, detailed);
        int luma = 0;
        for (int block = 0; block < kLumaBlocks; ++block) {
            luma += flatSample(blocks[block][0]);
        }
        unitMeans_.push_back(rgbOf((luma + kLumaBlocks / 2) / kLumaBlocks,
                                   flatSample(blocks[kLumaBlocks][0]),
                                   flatSample(blocks[kLumaBlocks + 1][0])));
    }
}

Rgb BaselineJpeg::unitMean(int column, int row) const {
    return unitMeans_[static_cast<std::size_t>(row * unitColumns() + column)];
}

// A unit row at a time, each unit's blocks straight into the samples of its row. A row of
// pixels needs the colour rows either side of its own, so pixels come out one unit row
// behind, and the samples of three unit rows are kept: the one before for the colour row
// above, the one being put out, the one after for the colour row below.
void BaselineJpeg::decode(const RowSink& sink) const {
    const int units = unitColumns();
    const int lumaStride = units * kUnitSize;
    const int colourStride = units * kUnitSize / 2;
    const int lumaSize = lumaStride * kUnitSize;
    const int colourSize = colourStride * kUnitSize / 2;
    const int slotSize = lumaSize + 2 * colourSize;
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(3 * slotSize));
    auto slot = [&](int unitRow) { return samples.data() + (unitRow % 3) * slotSize; };

    Scan scan(*this);
    std::int32_t blocks[kUnitBlocks][64];
    bool detailed[kUnitBlocks];
    auto decodeUnitRow = [&](int unitRow) {
        std::uint8_t* luma = slot(unitRow);
        std::uint8_t* colour = luma + lumaSize;
        for (int unit = 0; unit < units; ++unit) {
            scan.nextUnit(blocks, detailed);
            for (int block = 0; block < kUnitBlocks; ++block) {
                std::uint8_t* at =
                    block < kLumaBlocks
                        ? luma + (block / 2) * 8 * lumaStride + unit * kUnitSize + (block % 2) * 8
                        : colour + (block - kLumaBlocks) * colourSize + unit * 8;
                const int stride = block < kLumaBlocks ? lumaStride : colourStride;
                if (detailed[block]) {
                    inverseDct(blocks[block], at, stride);
                } else {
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
        if (unitRow + 1 < unitRows()) {
            decodeUnitRow(unitRow + 1);
        }
        const int end = std::min(height_, (unitRow + 1) * kUnitSize);
        for (int row = unitRow * kUnitSize; row < end; ++row) {
            const int nearer = row / 2;
            const int further =
                std::clamp(row % 2 == 0 ? nearer - 1 : nearer + 1, 0, colourHeight - 1);
            rows.convert(slot(unitRow) + (row % kUnitSize) * lumaStride,
                         {colourRow(0, nearer), colourRow(0, further)},
                         {colourRow(1, nearer), colourRow(1, further)}, pixels);
            sink(row, pixels);
        }
    }
}

} // namespace kestrovel::runtime
