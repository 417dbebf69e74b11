// The artwork's JPEG decoder: every pixel of both pictures as libjpeg (through Qt) decodes
// them, the unit means the window's shades come from, and a clear error for each kind of
// file it does not decode.

#include "runtime/pictures/baseline_jpeg.h"
#include "runtime/qt/window/resource_bytes.h"
#include "support/raised_error.h"

#include <QImage>
#include <QTest>

#include <functional>
#include <optional>
#include <random>
#include <string>

namespace kestrovel::testing {
namespace {

using runtime::BaselineJpeg;
using runtime::Rgb;

using runtime::qt::bytesOf;

QByteArray fileAt(const QString& path) {
    return runtime::qt::resourceBytes(path, "artwork");
}

// Where the segment of `marker` begins (at its 0xFF), walking the segments before the scan.
qsizetype segmentAt(const QByteArray& file, std::uint8_t marker) {
    for (qsizetype at = 2; at + 4 <= file.size();) {
        const auto code = static_cast<std::uint8_t>(file[at + 1]);
        if (code == marker) {
            return at;
        }
        if (code == 0xDA) {
            break;
        }
        at += 2 + (static_cast<std::uint8_t>(file[at + 2]) << 8 |
                   static_cast<std::uint8_t>(file[at + 3]));
    }
    return -1;
}

constexpr std::uint8_t kFrame = 0xC0;
constexpr std::uint8_t kScan = 0xDA;

class BaselineJpegTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesEveryPixelAsLibjpegDoes_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("1x") << QStringLiteral(":/kestrovel/background.jpg");
        QTest::newRow("2x") << QStringLiteral(":/kestrovel/background@2x.jpg");
    }

    void decodesEveryPixelAsLibjpegDoes() {
        QFETCH(QString, path);
        const QByteArray file = fileAt(path);
        const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!expected.isNull());
        const BaselineJpeg jpeg(bytesOf(file), "picture");
        QCOMPARE(QSize(jpeg.width(), jpeg.height()), expected.size());
        int nextRow = 0;
        int differing = 0;
        jpeg.decode([&](int row, std::span<const Rgb> pixels) {
            QCOMPARE(row, nextRow++);
            QCOMPARE(int(pixels.size()), expected.width());
            const auto* want = reinterpret_cast<const QRgb*>(expected.constScanLine(row));
            for (std::size_t x = 0; x < pixels.size(); ++x) {
                differing += pixels[x] != want[x] ? 1 : 0;
            }
        });
        QCOMPARE(nextRow, expected.height());
        QCOMPARE(differing, 0);
    }

    // Each unit mean, from the DC terms, against the mean of the unit's decoded pixels: near
    // it (a saturated colour's clamping, and the colour's upsampling across a unit's edge,
    // move a unit by some levels), and over the whole picture all but equal.
    void unitMeansAreTheUnitsColours() {
        const QString path = QStringLiteral(":/kestrovel/background.jpg");
        const QByteArray file = fileAt(path);
        const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB32);
        const BaselineJpeg jpeg(bytesOf(file), "picture");
        QCOMPARE(jpeg.unitColumns(), (picture.width() + 15) / 16);
        QCOMPARE(jpeg.unitRows(), (picture.height() + 15) / 16);
        int worst = 0;
        qint64 meansTotal[3] = {};
        qint64 pixelsTotal[3] = {};
        for (int row = 0; row < jpeg.unitRows(); ++row) {
            for (int column = 0; column < jpeg.unitColumns(); ++column) {
                const QRect unit = QRect(column * 16, row * 16, 16, 16).intersected(picture.rect());
                qint64 sums[3] = {};
                for (int y = unit.top(); y <= unit.bottom(); ++y) {
                    for (int x = unit.left(); x <= unit.right(); ++x) {
                        const QRgb pixel = picture.pixel(x, y);
                        sums[0] += qRed(pixel);
                        sums[1] += qGreen(pixel);
                        sums[2] += qBlue(pixel);
                    }
                }
                const Rgb mean = jpeg.unitMean(column, row);
                const int means[3] = {qRed(mean), qGreen(mean), qBlue(mean)};
                const qint64 count = qint64(unit.width()) * unit.height();
                for (int channel = 0; channel < 3; ++channel) {
                    worst = std::max(worst, int(std::abs(sums[channel] / count - means[channel])));
                    meansTotal[channel] += means[channel] * count;
                    pixelsTotal[channel] += sums[channel];
                }
            }
        }
        QVERIFY2(worst <= 12, qPrintable(QString::number(worst)));
        const qint64 all = qint64(picture.width()) * picture.height();
        for (int channel = 0; channel < 3; ++channel) {
            QVERIFY(std::abs(meansTotal[channel] / all - pixelsTotal[channel] / all) <= 1);
        }
    }

    // Each a small change to the real file, and the reason it gives.
    void faultsAreClearErrors() {
        const QByteArray good = fileAt(QStringLiteral(":/kestrovel/background.jpg"));
        const qsizetype frame = segmentAt(good, kFrame);
        const qsizetype scan = segmentAt(good, kScan);
        QVERIFY(frame > 0 && scan > frame);
        const qsizetype scanData = scan + 2 + (uchar(good[scan + 2]) << 8 | uchar(good[scan + 3]));
        using Edit = std::function<void(QByteArray&)>;
        const struct {
            const char* name;
            Edit edit;
            const char* reason;
        } cases[] = {
            {"not a JPEG", [](QByteArray& f) { f[1] = 'P'; }, "it is not a JPEG file"},
            {"progressive", [&](QByteArray& f) { f[frame + 1] = char(0xC2); },
             "it is not a baseline JPEG"},
            {"12-bit", [&](QByteArray& f) { f[frame + 4] = 12; }, "its samples are not 8-bit"},
            {"grey", [&](QByteArray& f) { f[frame + 9] = 1; }, "with three components"},
            {"4:4:4", [&](QByteArray& f) { f[frame + 11] = 0x11; },
             "its colour is not sampled 4:2:0"},
            {"restart markers",
             [&](QByteArray& f) { f.insert(scan, QByteArray("\xFF\xDD\x00\x04\x00\x10", 6)); },
             "it has restart markers"},
            {"a table it lacks", [&](QByteArray& f) { f[scan + 6] = 0x33; },
             "a component names a table it does not have"},
            {"header cut short", [](QByteArray& f) { f.truncate(40); }, "it ends early"},
            {"image data cut short", [&](QByteArray& f) { f.truncate(scanData + 2000); },
             "its image data ends early"},
            {"a code no table has",
             [&](QByteArray& f) {
                 for (qsizetype at = scanData; at < scanData + 8; at += 2) {
                     f[at] = char(0xFF); // all ones, each 0xFF stuffed with its zero
                     f[at + 1] = 0;
                 }
             },
             "its image data holds a code no table has"},
        };
        for (const auto& c : cases) {
            QByteArray file = good;
            c.edit(file);
            const auto error = raisedError([&] { BaselineJpeg(bytesOf(file), "picture x.jpg"); });
            QVERIFY2(error.has_value(), c.name);
            QCOMPARE(error->number(), runtime::ErrorNumber::resourceMissing);
            QVERIFY2(std::string(error->what()).starts_with("cannot decode the picture x.jpg: "),
                     error->what());
            QVERIFY2(std::string(error->what()).find(c.reason) != std::string::npos, error->what());
        }
    }

    // Bytes changed at random, in the headers and in the image data: each file either
    // decodes whole or raises the error, and nothing is read or written out of bounds (the
    // sanitizers' builds run this too).
    void damagedFilesDecodeOrRaise() {
        const QByteArray good = fileAt(QStringLiteral(":/kestrovel/background.jpg"));
        std::mt19937 random(35);
        int raised = 0;
        for (int round = 0; round < 300; ++round) {
            QByteArray file = good;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int change = 0; change < changes; ++change) {
                // Half the rounds change the first kilobyte, where the tables are.
                const auto span = static_cast<std::uint32_t>(round % 2 == 0 ? 1024 : file.size());
                file[random() % span] = static_cast<char>(random());
            }
            const auto error = raisedError([&] {
                const BaselineJpeg jpeg(bytesOf(file), "picture");
                int rows = 0;
                jpeg.decode([&](int, std::span<const Rgb>) { ++rows; });
                QCOMPARE(rows, jpeg.height());
            });
            if (error) {
                QCOMPARE(error->number(), runtime::ErrorNumber::resourceMissing);
                ++raised;
            }
        }
        QVERIFY2(raised > 0 && raised < 300, qPrintable(QString::number(raised)));
    }
};

} // namespace
} // namespace kestrovel::testing

QTEST_MAIN(kestrovel::testing::BaselineJpegTest)
#include "baseline_jpeg_test.moc"
