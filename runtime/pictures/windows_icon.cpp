#include "runtime/pictures/windows_icon.h"

#include "runtime/pictures/undecodable.h"

namespace kestrovel::runtime {
namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kBitmapHeaderSize = 40;
constexpr int kPaletteBits = 8;

// Little-endian fields at fixed places, each checked against the end.
class Fields {
public:
    Fields(std::span<const std::uint8_t> bytes, std::string_view what)
        : bytes_(bytes), what_(what) {}

    std::uint32_t at(std::size_t offset, int size) const {
        if (offset > bytes_.size() || static_cast<std::size_t>(size) > bytes_.size() - offset) {
            fault("it ends early");
        }
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) {
            value = value << 8 | bytes_[offset + static_cast<std::size_t>(i)];
        }
        return value;
    }

    [[noreturn]] void fault(const char* why) const { raiseUndecodable(what_, why); }

private:
    std::span<const std::uint8_t> bytes_;
    std::string_view what_;
};

// A bitmap's rows are kept to whole 32-bit words, the bottom row first.
constexpr std::size_t rowBytes(int width, int bits) {
    return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

} // namespace

IconImage decodeWindowsIcon(std::span<const std::uint8_t> file, std::string_view what) {
    const Fields icon(file, what);
    if (icon.at(0, 2) != 0 || icon.at(2, 2) != 1 || icon.at(4, 2) == 0) {
        icon.fault("it is not a Windows icon");
    }
    const std::uint32_t size = icon.at(kDirectorySize + 8, 4);
    const std::uint32_t offset = icon.at(kDirectorySize + 12, 4);
    if (offset > file.size() || size > file.size() - offset) {
        icon.fault("it ends early");
    }
    const Fields bitmap(file.subspan(offset, size), what);
    if (bitmap.at(0, 4) != kBitmapHeaderSize) {
        bitmap.fault("its image is not a bitmap");
    }
    IconImage image;
    image.width = static_cast<int>(bitmap.at(4, 4));
    image.height = static_cast<int>(bitmap.at(8, 4) / 2); // the colours, then the mask
    if (image.width <= 0 || image.width > 256 || image.height <= 0 || image.height > 256) {
        bitmap.fault("its image's size is wrong");
    }
    if (bitmap.at(14, 2) != kPaletteBits || bitmap.at(16, 4) != 0) {
        bitmap.fault("its image is not of 8 bits a pixel, uncompressed");
    }
    const std::uint32_t used = bitmap.at(32, 4);
    const std::uint32_t colours = used == 0 ? 1u << kPaletteBits : used;
    if (colours > 1u << kPaletteBits) {
        bitmap.fault("its palette is too long");
    }
    const std::size_t palette = kBitmapHeaderSize;
    const std::size_t indices = palette + 4 * colours;
    const std::size_t mask =
        indices + rowBytes(image.width, kPaletteBits) * static_cast<std::size_t>(image.height);
    image.pixels.reserve(static_cast<std::size_t>(image.width * image.height));
    for (int row = image.height - 1; row >= 0; --row) {
        const auto fromBottom = static_cast<std::size_t>(row);
        for (int column = 0; column < image.width; ++column) {
            const auto x = static_cast<std::size_t>(column);
            const std::uint32_t index =
                bitmap.at(indices + fromBottom * rowBytes(image.width, kPaletteBits) + x, 1);
            if (index >= colours) {
                bitmap.fault("a pixel names a colour the palette lacks");
            }
            const std::uint32_t bgr = bitmap.at(palette + 4 * index, 3); // blue, green, red
            const std::uint32_t maskByte =
                bitmap.at(mask + fromBottom * rowBytes(image.width, 1) + x / 8, 1);
            const bool transparent = (maskByte >> (7 - x % 8) & 1) != 0;
            image.pixels.push_back(transparent ? 0u : 0xff000000u | bgr);
        }
    }
    return image;
}

} // namespace kestrovel::runtime
