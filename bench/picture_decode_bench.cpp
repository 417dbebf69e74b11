// The background picture decoded by the runtime's own decoder, as each paint does, against
// Qt's reading of it through libjpeg (with libjpeg-turbo's SIMD code), into a picture held
// whole: what streaming it costs in time.

#include "runtime/pictures/baseline_jpeg.h"
#include "runtime/qt/window/resource_bytes.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

const QString kPicture = QStringLiteral(":/kestrovel/background.jpg");

void BM_StreamedDecode(benchmark::State& state) {
    const QByteArray file = kestrovel::runtime::qt::resourceBytes(kPicture, "picture");
    const kestrovel::runtime::BaselineJpeg jpeg(kestrovel::runtime::qt::bytesOf(file), "picture");
    for (auto _ : state) {
        jpeg.decode([](int, std::span<const kestrovel::runtime::Rgb> pixels) {
            benchmark::DoNotOptimize(pixels.data());
        });
    }
}
BENCHMARK(BM_StreamedDecode)->Unit(benchmark::kMicrosecond);

void BM_LibjpegDecode(benchmark::State& state) {
    for (auto _ : state) {
        QImage picture(kPicture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMicrosecond);

// The file read through at build time: its fault check and the unit means.
void BM_ReadThrough(benchmark::State& state) {
    const QByteArray file = kestrovel::runtime::qt::resourceBytes(kPicture, "picture");
    for (auto _ : state) {
        const kestrovel::runtime::BaselineJpeg jpeg(kestrovel::runtime::qt::bytesOf(file),
                                                    "picture");
        benchmark::DoNotOptimize(jpeg.unitMean(0, 0));
    }
}
BENCHMARK(BM_ReadThrough)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv); // Qt's image plugins need one
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
