// Roll latency in process: from the Roll click to txtDisp holding the new line, on the real
// window (offscreen platform), with the program's own handlers and event delivery.

#include "program/program.h"
#include "runtime/qt/start/application.h"
#include "runtime/qt/window/form_adapter.h"
#include "runtime/random/system_uniform_draw.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

double median(const std::vector<double>& sorted) {
    return sorted[sorted.size() / 2];
}

double percentile99(const std::vector<double>& sorted) {
    return sorted[sorted.size() * 99 / 100];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const kestrovel::runtime::ProgramDescription program =
        kestrovel::program::kestrovelDescription();
    kestrovel::runtime::qt::configureApplication(program);

    kestrovel::runtime::SystemUniformDraw draws;
    kestrovel::runtime::qt::FormAdapter runtime(program, draws,
                                                kestrovel::runtime::qt::currentDesktop());
    QWidget& window = runtime.window();
    window.show();

    window.findChild<QRadioButton*>("opt10")->setChecked(true);
    window.findChild<QRadioButton*>("optd100")->setChecked(true);
    auto* roll = window.findChild<QPushButton*>("cmdRoll");
    auto* display = window.findChild<QLineEdit*>("txtDisp");

    // A shared machine has slow spells that last a few thousand clicks; the quietest round
    // shows the program's own cost, all rounds together what a user may meet.
    constexpr int kRounds = 5;
    constexpr int kClicks = 10000;
    std::vector<double> all;
    std::vector<double> quietest;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<double> micros;
        micros.reserve(kClicks);
        for (int i = 0; i < kClicks; ++i) {
            display->clear();
            const auto start = std::chrono::steady_clock::now();
            QTest::mouseClick(roll, Qt::LeftButton);
            const auto end = std::chrono::steady_clock::now();
            if (display->text().isEmpty()) {
                std::fprintf(stderr, "click %d wrote no line\n", i);
                return 1;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        all.insert(all.end(), micros.begin(), micros.end());
        std::ranges::sort(micros);
        if (quietest.empty() || median(micros) < median(quietest)) {
            quietest = std::move(micros);
        }
    }
    std::ranges::sort(all);
    std::printf("| roll latency, 10 x d100, %d rounds of %d clicks | median | 99th percentile |\n",
                kRounds, kClicks);
    std::printf("|---|---|---|\n");
    std::printf("| quietest round | %.1f us | %.1f us |\n", median(quietest),
                percentile99(quietest));
    std::printf("| all clicks | %.1f us | %.1f us |\n", median(all), percentile99(all));
}
