// A Roll click on the real window (offscreen platform), with the program's own handlers and
// event delivery: its latency, from the click to txtDisp holding the new line; and the
// processor time it costs through the repaint it causes, beside a plain Qt window with the
// same controls, holding its background picture decoded, whose Roll click writes a line of
// the same length.

#include "program/frm_dice.h"
#include "program/program.h"
#include "runtime/qt/start/application.h"
#include "runtime/qt/window/form_adapter.h"
#include "runtime/random/system_uniform_draw.h"

#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace {

using kestrovel::runtime::ControlKind;
using kestrovel::runtime::pixels;

// The yardstick takes its controls from the same description as the program's window but builds
// them as stock Qt widgets, without the runtime. It is a widget holding a pixmap, so the
// QApplication must exist before it is constructed.
class PlainWindow final : public QWidget {
public:
    // Constructing the pixmap decodes the picture once, so no timed repaint pays for decoding.
    PlainWindow() : picture_(QStringLiteral(":/kestrovel/background.jpg")) {
        const kestrovel::runtime::WindowDescription& described = kestrovel::program::frmDice;
        setFixedSize(pixels(described.window.clientWidth), pixels(described.window.clientHeight));
        // Seeded with the form itself, the container of the outermost controls. A frame must
        // precede its options in the table: value() gives null for a name not yet inserted, and a
        // widget without a parent becomes a window of its own.
        QHash<QString, QWidget*> containers{{toQString(described.window.name), this}};
        for (const auto& record : described.controls) {
            QWidget* parent = containers.value(toQString(record.container));
            const QString caption = toQString(record.caption);
            QWidget* control = nullptr;
            // A kind added to the table needs a case here, since control must be set once the
            // switch is left.
            switch (record.kind) {
            case ControlKind::label:
                control = new QLabel(caption, parent);
                break;
            case ControlKind::groupFrame:
                control = new QGroupBox(caption, parent);
                break;
            case ControlKind::optionButton:
                control = new QRadioButton(caption, parent);
                break;
            case ControlKind::button:
                control = new QPushButton(caption, parent);
                break;
            case ControlKind::textBox:
                control = new QLineEdit(caption, parent);
                break;
            }
            // findChild looks controls up by this name, below and in microsPerClick.
            control->setObjectName(toQString(record.name));
            control->setGeometry(pixels(record.left), pixels(record.top), pixels(record.width),
                                 pixels(record.height));
            containers.insert(control->objectName(), control);
        }
        auto* display = findChild<QLineEdit*>(QStringLiteral("txtDisp"));
        // Alternating the lines makes each click change the text: an empty box gets kLine, the
        // next click kOtherLine, the third kLine again.
        connect(findChild<QPushButton*>(QStringLiteral("cmdRoll")), &QPushButton::clicked, display,
                [display] { display->setText(display->text() == kLine ? kOtherLine : kLine); });
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, picture_); }

private:
    // The length is passed along because a string_view need not end in a zero byte.
    static QString toQString(std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    // Ten faces of a d100, as long as the real window's lines are on average.
    static inline const QString kLine =
        QStringLiteral("57 : 3 : 88 : 41 : 100 : 19 : 62 : 7 : 75 : 30");
    // 45 characters against kLine's 46; ten d100 faces average 19.2 digits, which with nine
    // separators of three makes 46.2.
    static inline const QString kOtherLine =
        QStringLiteral("12 : 94 : 8 : 66 : 35 : 71 : 2 : 49 : 83 : 27");
    QPixmap picture_;
};

// Counts processor time of all the process's threads, so time spent waiting or given to other
// processes stays out.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The least processor time a click took, over rounds: a shared machine's slow spells only
// add to it.
double microsPerClick(QWidget& window) {
    window.show();
    // Gets the showing and first paint done before the clock is read.
    QCoreApplication::processEvents();
    auto* roll = window.findChild<QPushButton*>(QStringLiteral("cmdRoll"));
    constexpr int kRounds = 5;
    constexpr int kClicks = 2000;
    double least = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const double start = processSeconds();
        for (int i = 0; i < kClicks; ++i) {
            QTest::mouseClick(roll, Qt::LeftButton);
            // Kept inside the timed loop so that each click pays for its own repaint; updates left
            // pending would merge into fewer paints.
            QCoreApplication::processEvents(); // the repaint the click asked for
        }
        // Seconds per round become microseconds per click: 0.2 s over 2000 clicks is 100 us.
        least = std::min(least, (processSeconds() - start) / kClicks * 1e6);
    }
    // A hidden window no longer paints, so it adds nothing to the next window's figure.
    window.hide();
    return least;
}

// Needs a sorted, non-empty vector. With an even count it takes the upper of the two middle
// values: entry 5000 of 10000.
double median(const std::vector<double>& sorted) {
    return sorted[sorted.size() / 2];
}

// Also needs sorted, non-empty input: for 10000 values it reads index 9900, which leaves 99 values
// above it.
double percentile99(const std::vector<double>& sorted) {
    return sorted[sorted.size() * 99 / 100];
}

// A shared machine has slow spells that last a few thousand clicks; the quietest round shows
// the program's own cost, all rounds together what a user may meet.
bool printLatency(QWidget& window) {
    auto* roll = window.findChild<QPushButton*>(QStringLiteral("cmdRoll"));
    auto* display = window.findChild<QLineEdit*>(QStringLiteral("txtDisp"));
    constexpr int kRounds = 5;
    constexpr int kClicks = 10000;
    std::vector<double> all;
    std::vector<double> quietest;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<double> micros;
        micros.reserve(kClicks);
        for (int i = 0; i < kClicks; ++i) {
            // Emptied before the clock starts, so that text found after the click can only come
            // from that click.
            display->clear();
            const auto start = std::chrono::steady_clock::now();
            QTest::mouseClick(roll, Qt::LeftButton);
            const auto end = std::chrono::steady_clock::now();
            if (display->text().isEmpty()) {
                std::fprintf(stderr, "click %d wrote no line\n", i);
                return false;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        // Copied before the round may be moved into quietest, which would leave micros without its
        // values.
        all.insert(all.end(), micros.begin(), micros.end());
        std::ranges::sort(micros);
        // The first round is taken unconditionally, as median cannot read an empty vector; later
        // ones replace it only with a lower median, which relies on the sort above.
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
    std::printf("| all clicks | %.1f us | %.1f us |\n\n", median(all), percentile99(all));
    return true;
}

} // namespace

// Latency is measured first, then processor time for each window in turn; the results go to stdout
// as two tables.
int main(int argc, char** argv) {
    // Must come before the QApplication, whose constructor picks the platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const kestrovel::runtime::ProgramDescription program =
        kestrovel::program::kestrovelDescription();
    kestrovel::runtime::qt::configureApplication(program);

    // Declared before the adapter that is given it, and so destroyed after it.
    kestrovel::runtime::SystemUniformDraw draws;
    kestrovel::runtime::qt::FormAdapter runtime(program, draws,
                                                kestrovel::runtime::qt::currentDesktop());
    QWidget& window = runtime.window();
    window.show();
    // Both a count and a die must be selected, or Roll writes nothing and printLatency gives up at
    // its first click.
    window.findChild<QRadioButton*>(QStringLiteral("opt10"))->setChecked(true);
    window.findChild<QRadioButton*>(QStringLiteral("optd100"))->setChecked(true);
    if (!printLatency(window)) {
        return 1;
    }
    const double real = microsPerClick(window);
    PlainWindow plain;
    const double anchor = microsPerClick(plain);

    std::printf("| processor time per Roll click, 10 x d100, with its repaint | per click |\n");
    std::printf("|---|---|\n");
    std::printf("| the program's window | %.0f us |\n", real);
    std::printf("| a plain Qt window, same controls, its picture held decoded | %.0f us |\n",
                anchor);
    // Above 1 the program's window costs more than the plain one: 150 us against 100 us prints
    // 1.50.
    std::printf("| ratio | %.2f |\n", real / anchor);
}
