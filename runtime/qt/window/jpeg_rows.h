#pragma once
// A JPEG file in memory, its rows decoded on demand by libjpeg-turbo straight into a strip
// the caller holds: nothing decoded is kept between calls. Any file libjpeg reads will do
// (baseline or progressive, any sampling, restart markers); one it has to patch over
// (damaged or cut short) is a fault, named by libjpeg's own message.

#include <QByteArray>
#include <QImage>

#include <functional>
#include <string>

namespace kestrovel::runtime::qt {

class JpegRows {
public:
    // Raises RuntimeError, naming the file as `what`, where its header cannot be read.
    JpegRows(QByteArray file, std::string what);

    int width() const { return width_; }
    int height() const { return height_; }

    // Decodes rows [first, end) in order into `strip`, an RGB32 image as wide as the picture
    // and at least `overlap` + 1 rows high. Each time it is full, or the last row is in,
    // `take(top, rows)` draws its first `rows` rows, `top` being the first one's row in the
    // picture; then its last `overlap` rows move to its top, and decoding goes on below.
    // Raises RuntimeError where the file is damaged.
    void decode(int first, int end, QImage& strip, int overlap,
                const std::function<void(int top, int rows)>& take) const;

    // The whole picture at an eighth of its size: each pixel the mean of an 8 x 8 block.
    // Reading it reads the whole file, so it doubles as the file's check. Raises
    // RuntimeError where the file is damaged.
    QImage eighth() const;

private:
    QByteArray file_;
    std::string what_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace kestrovel::runtime::qt
