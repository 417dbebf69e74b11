// A long run of random user actions on the offscreen window, from a fixed seed: clicks
// anywhere, Tab, Shift+Tab, Space, arrows, typing, and pasting up to 1 MiB of arbitrary
// Unicode into the display box. After every Roll the box holds either its text from before
// (no complete selection) or a valid line for the selected pair; nothing crashes, Qt warns
// of nothing, and memory stays flat over the second half of the run.

#include "runtime/random/system_uniform_draw.h"
#include "support/qt_test_main.h"
#include "support/running_window.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QRegularExpression>

#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace kestrovel::testing {
namespace {

constexpr int kActions = 100'000;

QStringList unexpectedMessages;

void collectMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // The offscreen platform's own notices, and the text engine's notes on what the
    // installed fonts cannot shape, are not the program's doing.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith("This plugin does not") &&
        !message.contains(QStringLiteral("OpenType support missing"))) {
        unexpectedMessages << message;
    }
}

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

QString arbitraryUnicode(std::mt19937& random, int length) {
    std::uniform_int_distribution<char32_t> plane0(0x20, 0xFFFD);
    std::uniform_int_distribution<char32_t> astral(0x10000, 0x10FFFF);
    std::u32string text;
    for (int i = 0; i < length; ++i) {
        char32_t c = random() % 8 == 0 ? astral(random) : plane0(random);
        if (c >= 0xD800 && c <= 0xDFFF) {
            c = U'?'; // lone surrogates are not characters
        }
        text.push_back(c);
    }
    return QString::fromStdU32String(text);
}

// Types text as a keyboard would deliver it: one key event per character, carrying the
// character (QTest's keyClicks only knows Latin-1).
void type(QWidget& widget, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(&widget, &release);
    }
}

// Whether the text is a roll line of `count` faces of a die with `faces` faces.
bool isLine(const QString& text, int count, int faces) {
    const QStringList parts = text.split(QStringLiteral(" : "));
    if (parts.size() != count) {
        return false;
    }
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]*$"));
    for (const QString& part : parts) {
        if (!digits.match(part).hasMatch() || part.toInt() > faces) {
            return false;
        }
    }
    return true;
}

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void randomActionsKeepTheWindowConsistent() {
        runtime::SystemUniformDraw draws;
        int quits = 0;
        RunningWindow running(draws, withClick(program::kestrovelDescription(), "cmdQuit",
                                               [&](runtime::Form&) { ++quits; }));
        QWidget& window = running.window();
        auto& display = running.control<QLineEdit>("txtDisp");
        auto& roll = running.control<QAbstractButton>("cmdRoll");

        QString before;
        int rolls = 0;
        int lines = 0;
        QStringList wrong;
        QObject::connect(&roll, &QAbstractButton::clicked, &window, [&] {
            ++rolls;
            int count = 0;
            int faces = 0;
            for (const QRadioButton* option : running.options("fraNumber")) {
                count = option->isChecked() ? rollsCaptioned(*option) : count;
            }
            for (const QRadioButton* option : running.options("fraDieType")) {
                faces = option->isChecked() ? facesCaptioned(*option) : faces;
            }
            const bool complete = count != 0 && faces != 0;
            lines += complete ? 1 : 0;
            if (complete ? !isLine(display.text(), count, faces) : display.text() != before) {
                wrong
                    << QStringLiteral("after roll %1: %2").arg(rolls).arg(display.text().left(80));
            }
        });

        unexpectedMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectMessages);
        std::mt19937 random(20261218);
        const Qt::Key keys[] = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Left,
                                Qt::Key_Right, Qt::Key_Up,      Qt::Key_Down};
        long halfway = 0;
        for (int action = 0; action < kActions; ++action) {
            if (action == kActions / 2) {
                halfway = residentKiB();
            }
            before = display.text();
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            switch (random() % 10) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const QPoint at(static_cast<int>(random() % window.width()),
                                static_cast<int>(random() % window.height()));
                QWidget* target = window.childAt(at) ? window.childAt(at) : &window;
                QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
                break;
            }
            case 4:
            case 5:
            case 6:
                QTest::keyClick(focus, keys[random() % std::size(keys)]);
                break;
            case 7:
            case 8:
                type(display, arbitraryUnicode(random, 1 + static_cast<int>(random() % 8)));
                break;
            case 9: {
                // Mostly short pastes, now and then a whole mebibyte (of UTF-16), in place of
                // what the box holds, as a user pasting over a selection.
                const int length =
                    action % 5000 == 9 ? (1 << 20) / 2 : 1 + static_cast<int>(random() % 200);
                QApplication::clipboard()->setText(arbitraryUnicode(random, length));
                QTest::keyClick(&display, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(&display, Qt::Key_V, Qt::ControlModifier);
                break;
            }
            }
        }
        const long end = residentKiB();
        qInstallMessageHandler(previous);

        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        QVERIFY2(unexpectedMessages.isEmpty(), qPrintable(unexpectedMessages.join('\n')));
        QVERIFY2(rolls > 500 && lines > 100,
                 qPrintable(QStringLiteral("%1 rolls, %2 lines").arg(rolls).arg(lines)));
#ifndef KESTROVEL_SANITIZE
        QVERIFY2(end - halfway <= 1024, qPrintable(QStringLiteral("grew %1 KiB over the second "
                                                                  "half")
                                                       .arg(end - halfway)));
#endif
        qInfo("%d actions: %d rolls, %d lines, %d quits; resident %ld KiB at half, %ld at end",
              kActions, rolls, lines, quits, halfway, end);
    }
};

} // namespace kestrovel::testing

KESTROVEL_QTEST_MAIN(kestrovel::testing::MonkeyTest)
#include "monkey_test.moc"
