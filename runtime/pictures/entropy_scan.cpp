/*
 * Turns a scan's bits into dequantised blocks of 64 terms. For each block, nextBlock alternates
 * symbol(), a Huffman lookup giving a run of zeros and a bit count, with value(), which reads that
 * many bits as a signed term. Both refill a 64-bit window through fill() and use it up through
 * take(). The position, the window and the DC predictions carry over between calls, so units can
 * only be read in order from the start.
 */
#include "runtime/pictures/entropy_scan.h"

#include "runtime/pictures/undecodable.h"
#include "runtime/pictures/zigzag.h"

#include <algorithm>

namespace kestrovel::runtime {

std::optional<HuffmanTable> huffmanTable(std::span<const std::uint8_t, 16> counts,
                                         std::span<const std::uint8_t> symbols) {
    HuffmanTable table;
    table.symbols.assign(symbols.begin(), symbols.end());
    std::int32_t code = 0;
    std::int32_t index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = counts[static_cast<std::size_t>(length - 1)];
        table.firstIndex[length] = index;
        table.firstCode[length] = code;
        table.largestCode[length] = count > 0 ? code + count - 1 : -1;
        for (int i = 0; i < count; ++i, ++code, ++index) {
            // A length of n bits has room for 2^n codes, so a third code of length 1 is refused,
            // as is a code with no symbol left for it.
            if (code >= (1 << length) || static_cast<std::size_t>(index) >= symbols.size()) {
                return std::nullopt;
            }
            if (length <= 9) {
                // Each 9-bit value beginning with the code gets the entry: code 5 (101) of length
                // 3 fills 5 << 6 = 320 to 383.
                const int first = code << (9 - length);
                std::fill_n(table.fast + first, 1 << (9 - length),
                            static_cast<std::uint16_t>(length << 8 |
                                                       symbols[static_cast<std::size_t>(index)]));
            }
        }
        // Appends a 0 to the next free code: after 00 and 01, the codes of length 3 start at 100.
        code <<= 1;
    }
    return table;
}

EntropyScan::EntropyScan(std::span<const std::uint8_t> data,
                         const std::array<ScanComponent, 3>& components, std::string_view what)
    : data_(data), components_(components), what_(what) {}

void EntropyScan::nextUnit(std::int32_t (&blocks)[kUnitBlocks][64], bool (&detailed)[kUnitBlocks]) {
    for (int block = 0; block < kUnitBlocks; ++block) {
        // The four luma blocks share one DC prediction; blocks 4 and 5 are components 1 and 2.
        const int component = block < kLumaBlocks ? 0 : block - kLumaBlocks + 1;
        detailed[block] = nextBlock(components_[static_cast<std::size_t>(component)],
                                    predictions_[component], blocks[block]);
    }
}

void EntropyScan::fault(const char* why) const {
    raiseUndecodable(what_, why);
}

// This and the bit reading below are called for every term: inline, they fold into the unit's
// loop (out of line, the read-through took 75% longer).
inline bool EntropyScan::nextBlock(const ScanComponent& component, std::int32_t& prediction,
                                   std::int32_t (&block)[64]) {
    const std::uint16_t* quant = component.quant;
    std::fill_n(block, 64, 0);
    const int size = symbol(*component.dc);
    if (size > 11) {
        fault("a DC term is out of range");
    }
    // Kept within 16 bits, as the coefficients of an 8-bit picture are.
    prediction = std::clamp(prediction + value(size), -32768, 32767);
    block[0] = prediction * quant[0];
    bool detailed = false;
    const HuffmanTable& ac = *component.ac;
    for (int k = 1; k < 64;) {
        const int run = symbol(ac);
        const int zeros = run >> 4;
        const int bits = run & 15;
        if (bits == 0) {
            if (zeros != 15) {
                break; // the end of the block
            }
            // The symbol 0xF0 is sixteen zeros with no term after them.
            k += 16;
            continue;
        }
        // Symbol 0x23 at k = 1 skips two terms and puts a 3-bit one at k = 3. The check below must
        // come before kNatural is indexed.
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
inline void EntropyScan::fill() {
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
        // Goes just below the bits in hand: with 16 held, the byte is shifted up by 40.
        bits_ |= byte << (56 - count_);
        count_ += 8;
    }
}

inline int EntropyScan::take(int count) {
    // count must be at least 1, as a shift by 64 is undefined; value() returns early for size 0.
    const auto taken = static_cast<int>(bits_ >> (64 - count));
    bits_ <<= count;
    count_ -= count;
    // Padding sits below the real bits, so having fewer bits left than padding means some was
    // taken: with 8 real bits and 56 of padding, taking 8 passes and 9 faults.
    if (count_ < padding_) {
        fault("its image data ends early");
    }
    return taken;
}

inline int EntropyScan::symbol(const HuffmanTable& table) {
    fill();
    const std::uint16_t fast = table.fast[bits_ >> (64 - 9)];
    if (fast != 0) {
        take(fast >> 8);
        return fast & 0xFF;
    }
    // Only codes longer than 9 bits get here. The first length whose largest code is not exceeded
    // is the right one; the -1 of an unused length never matches.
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
inline int EntropyScan::value(int size) {
    if (size == 0) {
        return 0;
    }
    fill();
    const int bits = take(size);
    // With size 3, the bits 101 give 5, and 010 gives 2 - 8 + 1 = -5.
    return bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
}

} // namespace kestrovel::runtime
