#pragma once
// The program icon's file, decoded: a Windows icon whose first image is a bitmap of 8 bits a
// pixel over a palette, with a 1-bit transparency mask, as the artwork has it.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kestrovel::runtime {

struct IconImage {
    int width = 0;
    int height = 0;
    // 0xAARRGGBB, the top row first; transparent where the mask says so, else opaque.
    std::vector<std::uint32_t> pixels;
};

// Raises RuntimeError for a file it cannot decode, with `what` (the file's role and name) in
// the message.
IconImage decodeWindowsIcon(std::span<const std::uint8_t> file, std::string_view what);

} // namespace kestrovel::runtime
