// The background picture as the window draws it: at its own scale every pixel as Qt's own
// JPEG reader gives it, whatever part a paint asks for; at any other scale the same pixels as
// the picture drawn whole; shades near the pixels' means; any JPEG an editor writes read,
// and a damaged file a clear error when the window is built.

#include "runtime/qt/window/background_picture.h"
#include "runtime/qt/window/jpeg_rows.h"
#include "runtime/qt/window/resource_bytes.h"
#include "support/raised_error.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTest>

#include <random>
#include <string>

namespace kestrovel::testing {
namespace {

using runtime::qt::BackgroundPicture;
using runtime::qt::JpegRows;

const QString kPicture = QStringLiteral(":/kestrovel/background.jpg");
const QString kDoublePicture = QStringLiteral(":/kestrovel/background@2x.jpg");
constexpr QRgb kUnpainted = 0xff00ff00;

// What the window shows of `area` of a picture drawn at `scale`, on a screen of `ratio`.
QImage drawn(const BackgroundPicture& picture, QSize logical, qreal ratio, const QRect& area) {
    QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kUnpainted);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    picture.draw(painter, QPoint(), area);
    return image;
}

// Qt's reading of the picture, drawn whole in one call at the same place and scale.
QImage drawnWhole(const QString& path, qreal scale, QSize logical, qreal ratio) {
    QImage whole = QImage(path).convertToFormat(QImage::Format_RGB32);
    whole.setDevicePixelRatio(scale);
    QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kUnpainted);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPoint(), whole);
    return image;
}

// The device pixels of `area` in which `got` and `expected` differ.
int differing(const QImage& got, const QImage& expected, const QRect& area, qreal ratio) {
    const QRect pixels = QRectF(QRectF(area).topLeft() * ratio, QSizeF(area.size()) * ratio)
                             .toAlignedRect()
                             .intersected(expected.rect());
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            count += got.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

QByteArray written(const QImage& image, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

class BackgroundPictureTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // At the picture's own scale, every area a paint may ask for: whole, a band across
    // strips, the box, one pixel in the last row. At any other, scaled strip by strip, yet as
    // smooth and seamless as one image.
    void drawnAsThePictureDrawnWhole_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("area");
        const QRect client(0, 0, 466, 478);
        for (const auto& [name, path, scale] :
             {std::tuple{"1x", kPicture, 1.0}, std::tuple{"2x", kDoublePicture, 2.0}}) {
            const QByteArray own = QByteArray(name) + " at its own scale, ";
            QTest::newRow(own + "whole") << path << scale << scale << QRect(0, 0, 472, 480);
            QTest::newRow(own + "a band") << path << scale << scale << QRect(30, 21, 100, 40);
            QTest::newRow(own + "the box") << path << scale << scale << QRect(112, 440, 241, 19);
            QTest::newRow(own + "last row") << path << scale << scale << QRect(471, 479, 1, 1);
        }
        QTest::newRow("2x at 1.5") << kDoublePicture << 2.0 << 1.5 << client;
        QTest::newRow("2x at 1.25") << kDoublePicture << 2.0 << 1.25 << client;
        QTest::newRow("2x at 3") << kDoublePicture << 2.0 << 3.0 << client;
        QTest::newRow("2x at 1.5, the box")
            << kDoublePicture << 2.0 << 1.5 << QRect(112, 440, 241, 19);
        QTest::newRow("1x at 0.75") << kPicture << 1.0 << 0.75 << client;
        QTest::newRow("1x at 0.25") << kPicture << 1.0 << 0.25 << client;
    }

    void drawnAsThePictureDrawnWhole() {
        QFETCH(QString, path);
        QFETCH(qreal, scale);
        QFETCH(qreal, ratio);
        QFETCH(QRect, area);
        const BackgroundPicture picture(path, scale);
        const QSize logical(472, 480);
        const QImage got = drawn(picture, logical, ratio, area);
        QCOMPARE(differing(got, drawnWhole(path, scale, logical, ratio), area, ratio), 0);
    }

    // Each block's mean from the picture's eighth, against the mean of its decoded pixels.
    void shadesAreTheAreasMeanColour() {
        const BackgroundPicture picture(kPicture, 1.0);
        const QImage pixels = QImage(kPicture).convertToFormat(QImage::Format_RGB32);
        for (const QRect& area : {QRect(16, 16, 433, 33), QRect(0, 0, 472, 480),
                                  QRect(100, 300, 7, 5), QRect(470, 478, 10, 10)}) {
            const QRect inside = area.intersected(pixels.rect());
            qint64 sums[3] = {};
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                for (int x = inside.left(); x <= inside.right(); ++x) {
                    sums[0] += qRed(pixels.pixel(x, y));
                    sums[1] += qGreen(pixels.pixel(x, y));
                    sums[2] += qBlue(pixels.pixel(x, y));
                }
            }
            const qint64 count = qint64(inside.width()) * inside.height();
            const QColor shade = picture.shade(area);
            for (const auto& [got, sum] :
                 {std::pair{shade.red(), sums[0]}, std::pair{shade.green(), sums[1]},
                  std::pair{shade.blue(), sums[2]}}) {
                QVERIFY2(
                    std::abs(got - int(sum / count)) <= 12,
                    qPrintable(QStringLiteral("%1 in %2,%3").arg(got).arg(area.x()).arg(area.y())));
            }
        }
        QVERIFY(!picture.shade(QRect(500, 0, 10, 10)).isValid());
    }

    // The same picture saved otherwise, as an ordinary editor may: read all the same.
    void anyJpegIsRead_data() {
        QTest::addColumn<QByteArray>("file");
        const QImage picture(kPicture);
        QTest::newRow("progressive") << written(picture, true);
        QTest::newRow("grey") << written(picture.convertToFormat(QImage::Format_Grayscale8), false);
        QTest::newRow("odd size") << written(picture.copy(0, 0, 301, 203), false);
    }

    void anyJpegIsRead() {
        QFETCH(QByteArray, file);
        const QImage expected =
            QImage::fromData(file, "jpeg").convertToFormat(QImage::Format_RGB32);
        const JpegRows jpeg(file, "picture");
        QCOMPARE(QSize(jpeg.width(), jpeg.height()), expected.size());
        QImage strip(jpeg.width(), 16, QImage::Format_RGB32);
        int differ = 0;
        int rows = 0;
        jpeg.decode(5, jpeg.height(), strip, 0, [&](int top, int count) {
            for (int row = 0; row < count; ++row, ++rows) {
                differ += std::memcmp(strip.constScanLine(row), expected.constScanLine(top + row),
                                      static_cast<std::size_t>(strip.bytesPerLine()));
            }
        });
        QCOMPARE(rows, jpeg.height() - 5);
        QCOMPARE(differ, 0);
        QCOMPARE(jpeg.eighth().size(), QSize((jpeg.width() + 7) / 8, (jpeg.height() + 7) / 8));
    }

    // A damaged file is reported as the window is built, with libjpeg's reason.
    void damageIsAClearError() {
        const QByteArray good = runtime::qt::resourceBytes(kPicture, "picture");
        const struct {
            const char* name;
            QByteArray file;
            const char* reason;
        } cases[] = {
            {"not a JPEG", QByteArray("\x89PNG\r\n\x1a\n", 8) + good.mid(8), "Not a JPEG file"},
            {"header cut short", good.left(40), "Premature end"},
            {"image data cut short", good.left(good.size() / 2), "Premature end"},
            {"empty", QByteArray(), "Empty input file"},
            {"too large", good.left(0xa3) + QByteArray("\x7f\xff\x7f\xff", 4) + good.mid(0xa7),
             "it is 32767 x 32767 pixels, more than a window's picture can be"},
        };
        for (const auto& c : cases) {
            const auto error = raisedError([&] { JpegRows(c.file, "picture x.jpg").eighth(); });
            QVERIFY2(error.has_value(), c.name);
            QCOMPARE(error->number(), runtime::ErrorNumber::resourceUnusable);
            const std::string what = error->what();
            QVERIFY2(what.starts_with("cannot decode the picture x.jpg: "), what.c_str());
            QVERIFY2(what.find(c.reason) != std::string::npos, what.c_str());
        }
    }

    // Bytes changed at random: each file is either refused whole when read through, or
    // decoded whole at every paint, and nothing is read or written out of bounds (the
    // sanitizers' builds run this too).
    void damagedFilesAreRefusedOrDecodeWhole() {
        const QByteArray good = runtime::qt::resourceBytes(kPicture, "picture");
        std::mt19937 random(35);
        int refused = 0;
        for (int round = 0; round < 300; ++round) {
            QByteArray file = good;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int change = 0; change < changes; ++change) {
                // Half the rounds change the first kilobyte, where the tables are.
                const auto span = static_cast<std::uint32_t>(round % 2 == 0 ? 1024 : file.size());
                file[random() % span] = static_cast<char>(random());
            }
            const auto refusal = raisedError([&] { JpegRows(file, "picture").eighth(); });
            if (refusal) {
                QCOMPARE(refusal->number(), runtime::ErrorNumber::resourceUnusable);
                ++refused;
                continue;
            }
            const JpegRows jpeg(file, "picture");
            QImage strip(jpeg.width(), 16, QImage::Format_RGB32);
            int rows = 0;
            const auto atPaint = raisedError([&] {
                jpeg.decode(0, jpeg.height(), strip, 0, [&](int, int count) { rows += count; });
            });
            QVERIFY2(!atPaint, atPaint ? atPaint->what() : "");
            QCOMPARE(rows, jpeg.height());
        }
        QVERIFY2(refused > 0 && refused < 300, qPrintable(QString::number(refused)));
    }
};

} // namespace
} // namespace kestrovel::testing

QTEST_MAIN(kestrovel::testing::BackgroundPictureTest)
#include "background_picture_test.moc"
