// Roll latency in process: from the Roll click to txtDisp holding the new line, on the real
// window (offscreen platform), with the program's own handlers and event delivery.

#include "runtime/qt/application_setup.h"
#include "runtime/qt/form_runtime.h"
#include "window/frm_dice.h"
#include "window/handlers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kestrovel::runtime::qt::configureApplication(application);

    std::seed_seq state{1u};
    kestrovel::runtime::UniformSequence draws(state);
    kestrovel::runtime::qt::FormRuntime runtime({kestrovel::window::frmDice,
                                                 {{"cmdRoll", kestrovel::window::cmdRoll_Click},
                                                  {"cmdQuit", kestrovel::window::cmdQuit_Click}}},
                                                draws);
    QWidget& window = runtime.window();
    window.show();

    window.findChild<QRadioButton*>("opt10")->setChecked(true);
    window.findChild<QRadioButton*>("optd100")->setChecked(true);
    auto* roll = window.findChild<QPushButton*>("cmdRoll");
    auto* display = window.findChild<QLineEdit*>("txtDisp");

    constexpr int kClicks = 10000;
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
    std::ranges::sort(micros);
    std::printf("| roll latency (10 x d100, %d clicks) | median %.1f us | p99 %.1f us |\n", kClicks,
                micros[micros.size() / 2], micros[micros.size() * 99 / 100]);
}
