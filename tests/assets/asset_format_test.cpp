// The artwork files as they are committed, parsed byte by byte: the formats the window and
// the desktop shell expect, whatever the script that made them claims.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> readAsset(const std::string& name) {
    std::ifstream file(std::string(KESTROVEL_ASSETS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

unsigned be16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<unsigned>(b.at(at) << 8 | b.at(at + 1));
}
unsigned le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<unsigned>(b.at(at) | b.at(at + 1) << 8);
}
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return le16(b, at) | static_cast<std::uint32_t>(le16(b, at + 2)) << 16;
}

TEST(Artwork, BackgroundIsABaselineJfifJpegOf472By480At96Dpi) {
    const auto jpeg = readAsset("background.jpg");
    ASSERT_GE(jpeg.size(), 4u);
    ASSERT_EQ(be16(jpeg, 0), 0xFFD8u) << "start of image";
    EXPECT_EQ(be16(jpeg, jpeg.size() - 2), 0xFFD9u) << "end of image";

    bool sawJfif = false;
    bool sawBaselineFrame = false;
    for (std::size_t at = 2; at + 4 <= jpeg.size();) {
        ASSERT_EQ(jpeg[at], 0xFF) << "marker expected at " << at;
        const std::uint8_t marker = jpeg[at + 1];
        const unsigned length = be16(jpeg, at + 2);
        const std::size_t body = at + 4;
        if (marker == 0xE0 &&
            std::string(jpeg.begin() + body, jpeg.begin() + body + 5) == std::string("JFIF\0", 5)) {
            sawJfif = true;
            EXPECT_EQ(jpeg[body + 5], 1) << "JFIF major version";
            EXPECT_EQ(jpeg[body + 6], 1) << "JFIF minor version";
            EXPECT_EQ(jpeg[body + 7], 1) << "density in dots per inch";
            EXPECT_EQ(be16(jpeg, body + 8), 96u);
            EXPECT_EQ(be16(jpeg, body + 10), 96u);
        }
        EXPECT_FALSE(marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC)
            << "only a baseline frame is allowed, found 0xFF" << std::hex << int(marker);
        if (marker == 0xC0) {
            sawBaselineFrame = true;
            EXPECT_EQ(jpeg[body], 8) << "sample precision";
            EXPECT_EQ(be16(jpeg, body + 1), 480u) << "height";
            EXPECT_EQ(be16(jpeg, body + 3), 472u) << "width";
            ASSERT_EQ(jpeg[body + 5], 3) << "components";
            const std::uint8_t sampling[] = {0x22, 0x11, 0x11}; // 4:2:0
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(jpeg[body + 6 + 3 * c + 1], sampling[c]) << "component " << c;
            }
        }
        if (marker == 0xDA) {
            break; // the entropy-coded data follows; the headers are all read
        }
        at += 2 + length;
    }
    EXPECT_TRUE(sawJfif);
    EXPECT_TRUE(sawBaselineFrame);
}

TEST(Artwork, IconIsOne32By32ImageAt8BitsWithAMask) {
    const auto ico = readAsset("kestrovel.ico");
    ASSERT_EQ(ico.size(), 2238u);
    EXPECT_EQ(le16(ico, 0), 0u);
    EXPECT_EQ(le16(ico, 2), 1u) << "icon, not cursor";
    ASSERT_EQ(le16(ico, 4), 1u) << "one image";

    EXPECT_EQ(ico[6], 32) << "width";
    EXPECT_EQ(ico[7], 32) << "height";
    EXPECT_EQ(ico[8], 0) << "256 colours are written as 0";
    EXPECT_EQ(le16(ico, 12), 8u) << "bits per pixel";
    EXPECT_EQ(le32(ico, 14), 2216u) << "bytes of image";
    const std::uint32_t offset = le32(ico, 18);
    ASSERT_EQ(offset, 22u);

    EXPECT_EQ(le32(ico, offset), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(le32(ico, offset + 4), 32u);
    EXPECT_EQ(le32(ico, offset + 8), 64u) << "colour rows and mask rows";
    EXPECT_EQ(le16(ico, offset + 12), 1u) << "planes";
    EXPECT_EQ(le16(ico, offset + 14), 8u) << "bits per pixel";
    EXPECT_EQ(le32(ico, offset + 16), 0u) << "uncompressed";
    // The image is what its header describes, and runs to the end of the file: header,
    // palette, one byte of colour index per pixel and a one-bit mask (rows of 4 bytes).
    const std::uint32_t width = le32(ico, offset + 4);
    const std::uint32_t height = le32(ico, offset + 8) / 2;
    const std::uint32_t palette = (1u << le16(ico, offset + 14)) * 4;
    const std::uint32_t maskRow = (width + 31) / 32 * 4;
    EXPECT_EQ(le32(ico, offset) + palette + width * height + maskRow * height, le32(ico, 14));
    EXPECT_EQ(offset + le32(ico, 14), ico.size());
}

} // namespace
