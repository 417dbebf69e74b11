#include "runtime/qt/window/program_icon.h"

#include "runtime/qt/window/resource_bytes.h"

#include <QBuffer>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <string>
#include <utility>

namespace kestrovel::runtime::qt {
namespace {

// Read as PNG without asking every image plugin whether it knows the file: asking loads
// them all.
void readAsPng(QImageReader& reader) {
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
}

class SizesFromFiles final : public QIconEngine {
public:
    SizesFromFiles(QPixmap described, const QStringList& files) : described_(std::move(described)) {
        sizes_.push_back({described_.size(), {}});
        for (const QString& file : files) {
            QImageReader reader(file);
            readAsPng(reader);
            if (reader.size() != described_.size()) {
                sizes_.push_back({reader.size(), file});
            }
        }
        std::ranges::sort(sizes_, {}, [](const Size& entry) { return entry.size.width(); });
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The size asked for, else the next larger one scaled down, else the largest.
        const auto larger = std::ranges::find_if(
            sizes_, [&](const Size& entry) { return entry.size.width() >= size.width(); });
        const Size& chosen = larger != sizes_.end() ? *larger : sizes_.back();
        // Kept as read: the window system takes it unpremultiplied, so no copy is made there.
        QPixmap pixmap = chosen.file.isEmpty()
                             ? described_
                             : QPixmap::fromImage(read(chosen.file), Qt::NoFormatConversion);
        return pixmap.isNull() || pixmap.size() == size
                   ? pixmap
                   : pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // The largest first: the window system copies each into one property as it goes, and the
    // largest, read while the property is still small, makes the least of a peak.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const Size& entry : sizes_) {
            sizes.push_front(entry.size);
        }
        return sizes;
    }

    QIconEngine* clone() const override { return new SizesFromFiles(*this); }

private:
    struct Size {
        QSize size;
        QString file; // none for the described icon
    };

    static QImage read(const QString& file) {
        QImageReader reader(file);
        readAsPng(reader);
        return reader.read();
    }

    QPixmap described_;
    QList<Size> sizes_;
};

} // namespace

QIcon describedIcon(const QString& path) {
    QByteArray bytes = resourceBytes(path, "icon");
    QBuffer file(&bytes);
    QImageReader reader(&file);
    readAsPng(reader);
    QImage image = reader.read();
    if (image.isNull()) {
        raiseUnusableResource("decode", "icon " + path.toStdString(),
                              reader.errorString().toStdString());
    }
    return QIcon(QPixmap::fromImage(std::move(image)));
}

QIcon withSizesFrom(const QIcon& described, const QStringList& files) {
    const QSize size = described.availableSizes().value(0);
    return QIcon(new SizesFromFiles(described.pixmap(size), files));
}

} // namespace kestrovel::runtime::qt
