// The program icon's decoder: every pixel as Qt's own icon reader gives it, and a clear
// error for each kind of file it does not decode.

#include "runtime/pictures/windows_icon.h"
#include "runtime/qt/window/resource_bytes.h"
#include "support/raised_error.h"

#include <QImage>
#include <QTest>

#include <functional>
#include <string>

namespace kestrovel::testing {
namespace {

using runtime::decodeWindowsIcon;

const QString kIcon = QStringLiteral(":/kestrovel/kestrovel.ico");

using runtime::qt::bytesOf;

QByteArray fileAt(const QString& path) {
    return runtime::qt::resourceBytes(path, "artwork");
}

// The bitmap's header follows the directory and its one entry.
constexpr qsizetype kBitmap = 6 + 16;

// Compares the decoder with Qt on the real icon, then damages copies of that icon one field at a
// time and checks the error each gives.
class WindowsIconTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesEveryPixelAsQtDoes() {
        // ARGB32 holds colours not multiplied by alpha, so the values can be compared directly
        // with the decoder's.
        const QImage expected = QImage(kIcon).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!expected.isNull());
        const runtime::IconImage icon = decodeWindowsIcon(bytesOf(fileAt(kIcon)), "icon");
        QCOMPARE(QSize(icon.width, icon.height), expected.size());
        int transparent = 0;
        for (int y = 0; y < icon.height; ++y) {
            for (int x = 0; x < icon.width; ++x) {
                const QRgb want = expected.pixel(x, y);
                // Pixels are stored row by row from the top: in an icon 32 wide, x = 3, y = 2 is
                // element 67.
                const QRgb got = icon.pixels[static_cast<std::size_t>(y * icon.width + x)];
                QCOMPARE(qAlpha(got), qAlpha(want));
                // A fully transparent pixel shows no colour, so the two readers may differ in its
                // colour bits; alpha alone has to agree.
                if (qAlpha(want) == 0) {
                    ++transparent;
                } else {
                    QCOMPARE(got, want);
                }
            }
        }
        QVERIFY(transparent > 0); // the mask is read, the corners are clear
    }

    // Each a small change to the real file, and the reason it gives.
    void faultsAreClearErrors() {
        const QByteArray good = fileAt(kIcon);
        // The edits below write at fixed offsets, the furthest being kBitmap + 32, so the file
        // must reach past the 40-byte bitmap header.
        QVERIFY(good.size() > kBitmap + 40);
        using Edit = std::function<void(QByteArray&)>;
        // Offsets follow the icon format: byte 2 is the file type and byte 4 the image count.
        // Within the bitmap header, 8 is the height, 14 the bits a pixel, 16 the compression and
        // 32 the number of palette colours. The last case sets the second byte of the image
        // offset, which moves the image to 0x7F00 or beyond. The replacements give their length
        // because a plain C string would end at its first zero byte.
        const struct {
            const char* name;
            Edit edit;
            const char* reason;
        } cases[] = {
            {"a cursor", [](QByteArray& f) { f[2] = 2; }, "it is not a Windows icon"},
            {"no images", [](QByteArray& f) { f[4] = 0; }, "it is not a Windows icon"},
            {"a PNG inside", [](QByteArray& f) { f.replace(kBitmap, 4, "\x89PNG", 4); },
             "its image is not a bitmap"},
            {"4 bits a pixel", [](QByteArray& f) { f[kBitmap + 14] = 4; },
             "its image is not of 8 bits a pixel, uncompressed"},
            {"compressed", [](QByteArray& f) { f[kBitmap + 16] = 1; },
             "its image is not of 8 bits a pixel, uncompressed"},
            {"no height", [](QByteArray& f) { f.replace(kBitmap + 8, 4, "\0\0\0\0", 4); },
             "its image's size is wrong"},
            {"a one-colour palette", [](QByteArray& f) { f[kBitmap + 32] = 1; },
             "a pixel names a colour the palette lacks"},
            {"cut short", [](QByteArray& f) { f.truncate(f.size() - 100); }, "it ends early"},
            {"image beyond the end", [](QByteArray& f) { f[6 + 12 + 1] = 0x7F; }, "it ends early"},
        };
        for (const auto& c : cases) {
            // Each case starts from an unedited copy; writing to it detaches it from the shared
            // data, so good stays whole.
            QByteArray file = good;
            c.edit(file);
            const auto error = raisedError([&] { decodeWindowsIcon(bytesOf(file), "icon x.ico"); });
            // Has to come before the error is dereferenced, as QVERIFY2 leaves the test when the
            // optional is empty.
            QVERIFY2(error.has_value(), c.name);
            QCOMPARE(error->number(), runtime::ErrorNumber::resourceMissing);
            QVERIFY2(std::string(error->what()) ==
                         std::string("cannot decode the icon x.ico: ") + c.reason,
                     error->what());
        }
    }
};

} // namespace
} // namespace kestrovel::testing

// Creates an application object before running the slots. The .moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(kestrovel::testing::WindowsIconTest)
#include "windows_icon_test.moc"
