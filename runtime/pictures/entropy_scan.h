#pragma once
// The entropy-coded data of a baseline scan of a 4:2:0 picture, a unit's blocks at a time:
// Huffman codes in, dequantised coefficients out.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kestrovel::runtime {

// A table of canonical Huffman codes.
struct HuffmanTable {
    // Symbols in code order, and for each code length 1 to 16 the largest code of that length
    // (-1 for none), its first code and the index of that code's symbol.
    std::vector<std::uint8_t> symbols;
    std::int32_t largestCode[17] = {};
    std::int32_t firstIndex[17] = {};
    std::int32_t firstCode[17] = {};
    // For the next 9 bits: the code's length and symbol where it is that short, else 0.
    std::uint16_t fast[512] = {};
};

// The table with `counts[i]` codes of length i + 1 and `symbols` in code order, as a table
// segment gives them; none where more codes are counted than fit.
std::optional<HuffmanTable> huffmanTable(std::span<const std::uint8_t, 16> counts,
                                         std::span<const std::uint8_t> symbols);

// What a component's blocks are decoded with.
struct ScanComponent {
    const std::uint16_t* quant; // 64 steps, in natural order
    const HuffmanTable* dc;
    const HuffmanTable* ac;
};

// The blocks of a unit of 16 x 16 pixels: four luma, one Cb, one Cr.
inline constexpr int kLumaBlocks = 4;
inline constexpr int kUnitBlocks = kLumaBlocks + 2;

class EntropyScan {
public:
    // `data` runs from the scan's first byte to the file's end; `what` (which must outlive the
    // scan) names the file in the message of a fault.
    EntropyScan(std::span<const std::uint8_t> data, const std::array<ScanComponent, 3>& components,
                std::string_view what);

    // The next unit's six blocks, dequantised, in natural order; for each, whether any term
    // but the DC is there. Raises RuntimeError where the data is faulty or runs out.
    void nextUnit(std::int32_t (&blocks)[kUnitBlocks][64], bool (&detailed)[kUnitBlocks]);

private:
    [[noreturn]] void fault(const char* why) const;
    bool nextBlock(const ScanComponent& component, std::int32_t& prediction,
                   std::int32_t (&block)[64]);
    void fill();
    int take(int count);
    int symbol(const HuffmanTable& table);
    int value(int size);

    std::span<const std::uint8_t> data_;
    std::array<ScanComponent, 3> components_;
    std::string_view what_;
    std::size_t at_ = 0;
    std::uint64_t bits_ = 0; // the next bits, from the top
    int count_ = 0;
    int padding_ = 0; // zero bits put in past the data's end
    bool ended_ = false;
    std::int32_t predictions_[3] = {};
};

} // namespace kestrovel::runtime
