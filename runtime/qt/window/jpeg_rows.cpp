#include "runtime/qt/window/jpeg_rows.h"

#include "runtime/qt/window/resource_bytes.h"

#include <QtEndian>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared first
#include <cstring>
#include <string>
#include <utility>

#include <jpeglib.h>

namespace kestrovel::runtime::qt {
namespace {

// Beyond any screen's window: a larger size is a damaged header, and would be allocated.
constexpr int kLargestSide = 16384;

// libjpeg-turbo writes the fourth byte as 0xFF, so its order for the host is Qt's RGB32.
constexpr J_COLOR_SPACE kRgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// libjpeg reports a fault by a call that must not return; it leaves by longjmp to the one
// place that set it up, so nothing of ours with a destructor may live between the two.
struct Decompressor {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf failed;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void leaveWithMessage(j_common_ptr info) {
    auto* decompressor = static_cast<Decompressor*>(info->client_data);
    info->err->format_message(info, decompressor->message);
    std::longjmp(decompressor->failed, 1);
}

// A warning is damage libjpeg would paper over, grey where data is missing: a fault too.
void warningIsAFault(j_common_ptr info, int level) {
    if (level < 0) {
        leaveWithMessage(info);
    }
}

// Reads `file`'s header, then runs `steps`; libjpeg's message where it failed, else empty.
// `steps` may keep no object with a destructor of its own while libjpeg runs.
template <typename Steps>
std::string decompress(Decompressor& decompressor, const QByteArray& file, unsigned eighths,
                       Steps&& steps) {
    jpeg_decompress_struct& info = decompressor.info;
    info.err = jpeg_std_error(&decompressor.errors);
    decompressor.errors.error_exit = leaveWithMessage;
    decompressor.errors.emit_message = warningIsAFault;
    info.client_data = &decompressor;
    if (setjmp(decompressor.failed) != 0) {
        jpeg_destroy_decompress(&info);
        return decompressor.message;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = kRgb32;
    info.scale_num = eighths;
    info.scale_denom = 8;
    try {
        steps(info);
    } catch (...) { // from the caller's own work between rows
        jpeg_destroy_decompress(&info);
        throw;
    }
    jpeg_destroy_decompress(&info);
    return {};
}

} // namespace

JpegRows::JpegRows(QByteArray file, std::string what)
    : file_(std::move(file)), what_(std::move(what)) {
    Decompressor decompressor;
    const std::string failure = decompress(decompressor, file_, 8, [this](auto& info) {
        width_ = static_cast<int>(info.image_width);
        height_ = static_cast<int>(info.image_height);
    });
    if (!failure.empty()) {
        raiseUnusableResource("decode", what_, failure);
    }
    if (width_ > kLargestSide || height_ > kLargestSide) {
        raiseUnusableResource("decode", what_,
                              "it is " + std::to_string(width_) + " x " + std::to_string(height_) +
                                  " pixels, more than a window's picture can be");
    }
}

void JpegRows::decode(int first, int end, QImage& strip, int overlap,
                      const std::function<void(int top, int rows)>& take) const {
    Decompressor decompressor;
    const std::string failure = decompress(decompressor, file_, 8, [&](auto& info) {
        jpeg_start_decompress(&info);
        jpeg_skip_scanlines(&info, static_cast<JDIMENSION>(first));
        int top = first;
        int filled = 0;
        while (static_cast<int>(info.output_scanline) < end) {
            JSAMPROW row = strip.scanLine(filled);
            jpeg_read_scanlines(&info, &row, 1);
            ++filled;
            const bool last = static_cast<int>(info.output_scanline) == end;
            if (filled == strip.height() || last) {
                take(top, filled);
                if (!last) {
                    std::memmove(strip.scanLine(0), strip.constScanLine(filled - overlap),
                                 static_cast<std::size_t>(strip.bytesPerLine()) * overlap);
                    top += filled - overlap;
                    filled = overlap;
                }
            }
        }
        jpeg_abort_decompress(&info); // the rows below are not wanted
    });
    if (!failure.empty()) {
        raiseUnusableResource("decode", what_, failure);
    }
}

QImage JpegRows::eighth() const {
    QImage image((width_ + 7) / 8, (height_ + 7) / 8, QImage::Format_RGB32);
    Decompressor decompressor;
    const std::string failure = decompress(decompressor, file_, 1, [&](auto& info) {
        jpeg_start_decompress(&info);
        // Never past the image's rows: libjpeg names any it was not given.
        while (static_cast<int>(info.output_scanline) < image.height()) {
            JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info); // to the file's end, so that damage there is seen
    });
    if (!failure.empty()) {
        raiseUnusableResource("decode", what_, failure);
    }
    return image;
}

} // namespace kestrovel::runtime::qt
