// Roll and Quit on the real window, driven by real clicks, with the runtime's own event
// delivery and error report in between.

#include "runtime/random/system_uniform_draw.h"
#include "support/qt_test_main.h"
#include "support/recording_draws.h"
#include "support/running_window.h"
#include "support/scripted_draws.h"
#include "window/handlers.h"

#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace kestrovel::testing {
namespace {

// The line the description gives for these draws, worked out in whole numbers: a draw is
// k * 2^-24, and face k * N / 2^24 + 1 is exactly floor(U * N) + 1.
QString expectedLine(std::span<const float> draws, int faces) {
    QStringList parts;
    for (const float draw : draws) {
        // Scaling a float by a power of two is exact, and the division drops the fraction. For
        // 0.75 and 6 faces, k is 12582912, and k * 6 / 16777216 + 1 is 4 + 1 = 5.
        const auto k = static_cast<std::int64_t>(draw * 0x1p24f);
        parts << QString::number(k * faces / (std::int64_t{1} << 24) + 1);
    }
    return parts.join(" : ");
}

// Replaces the window a handler sees with one whose named control fails `operation`.
class FailingForm final : public runtime::Form {
public:
    enum class Operation { optionRead, textWrite };

    // The real form is held by reference and must outlive this one. A name that no control has,
    // such as the empty one, leaves every control working.
    FailingForm(runtime::Form& real, std::string control, Operation operation)
        : real_(real), control_(std::move(control)), operation_(operation) {}

    runtime::ControlRef fetch(std::string_view name) override {
        runtime::ControlRef control = real_.fetch(name);
        if (name != control_) {
            return control;
        }
        // The wrapper takes over the real control, so calls other than the failing one still reach
        // the window.
        return std::make_unique<FailingControl>(std::move(control), operation_);
    }
    // Draws and the end of the program go straight to the real form, so a handler run on this form
    // still uses the test's own draws.
    runtime::UniformDraw& uniformDraw() override { return real_.uniformDraw(); }
    void endProgram() override { real_.endProgram(); }

private:
    class FailingControl final : public runtime::Control {
    public:
        FailingControl(runtime::ControlRef real, Operation operation)
            : real_(std::move(real)), operation_(operation) {}
        std::string_view name() const override { return real_->name(); }
        runtime::ControlKind kind() const override { return real_->kind(); }
        runtime::OptionRead readOption() override {
            // A failed read carries the value 0 beside the failure status; the real control is not
            // asked at all.
            return operation_ == Operation::optionRead ? runtime::OptionRead{0, kFailure}
                                                       : real_->readOption();
        }
        runtime::Status writeText(std::string_view text) override {
            // On failure the text never reaches the real control, so the display keeps what it
            // had.
            return operation_ == Operation::textWrite ? kFailure : real_->writeText(text);
        }

    private:
        // The reports expected in the tests quote this number, so the two must change together.
        static constexpr runtime::Status kFailure = -2147467259;
        runtime::ControlRef real_;
        Operation operation_;
    };

    runtime::Form& real_;
    std::string control_;
    Operation operation_;
};

// What the process writes to standard error while it lives.
class CapturedStandardError {
public:
    // The duplicate keeps the old target of standard error open while the temporary file stands in
    // its place. Redirecting the descriptor, not the stream, also catches output that does not go
    // through stdio.
    CapturedStandardError() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        // Text still buffered from before belongs to the old target and must leave before the
        // switch.
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~CapturedStandardError() {
        // Standard error must point back at its old target before the file goes. If text() has
        // already restored it, this does nothing.
        restore();
        std::fclose(file_);
    }
    // A copy would close the same file and the same saved descriptor a second time.
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;

    // Reading ends the capture: whatever is written afterwards goes to the old target. A second
    // call gives the same text, since it rewinds first.
    QString text() {
        restore();
        std::rewind(file_);
        QByteArray bytes;
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) {
            bytes.append(chunk, static_cast<qsizetype>(n));
        }
        return QString::fromUtf8(bytes);
    }

private:
    void restore() {
        if (saved_ >= 0) {
            // Flushed while the descriptor still leads to the file, so that buffered text counts
            // as captured.
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            // The value -1 marks the capture as ended, which lets both text() and the destructor
            // call this.
            saved_ = -1;
        }
    }

    std::FILE* file_;
    int saved_;
};

// Runs the event loop until the program ends, doing `gesture` once it runs and answering
// any message box on the way. Returns the program's end status and the box's text.
struct Ending {
    // The title and the report stay empty when no message box came up.
    int status;
    QString title;
    QString report;
};

// A modal box runs an event loop of its own inside the gesture, so the click that raised it does
// not return until the box is closed. A repeating timer, which also fires in that inner loop,
// finds the box, notes its words and accepts it.
Ending runUntilEnd(QWidget& window, const std::function<void()>& gesture) {
    Ending ending{-1, {}, {}};
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &window, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ending.title = box->windowTitle();
            ending.report = box->text();
            box->accept();
        }
    });
    answer.start(5);
    // The gesture waits for the loop to run, because a request to exit made before exec() would
    // have no effect.
    QTimer::singleShot(0, &window, gesture);
    // If nothing ends the program within ten seconds, the test fails with status -99 and does not
    // hang. With the window as its context, the timer is dropped when the window is destroyed.
    QTimer::singleShot(10000, &window, [] { QCoreApplication::exit(-99); });
    ending.status = QApplication::exec();
    return ending;
}

} // namespace

class RollClickTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The draws come from the system's source and are recorded, so the expected line is worked out
    // from the very values the roll used. All 10 * 9 = 90 pairs are tried in one window, each
    // selection replacing the one before.
    void everyCountAndDieGivesItsLineFromItsDraws() {
        runtime::SystemUniformDraw source;
        RecordingDraws draws(source);
        RunningWindow running(draws);
        const QList<QRadioButton*> counts = running.options("fraNumber");
        const QList<QRadioButton*> dice = running.options("fraDieType");
        QCOMPARE(counts.size(), 10);
        QCOMPARE(dice.size(), 9);
        for (const QRadioButton* count : counts) {
            for (const QRadioButton* die : dice) {
                // Marks where this roll's draws begin in the record, which keeps growing over all
                // the pairs.
                const std::size_t before = draws.drawn.size();
                running.click(count->objectName().toLatin1().constData());
                running.click(die->objectName().toLatin1().constData());
                running.click("cmdRoll");
                // The roll must take exactly one draw for each die, none to spare; only then does
                // the line below compare like with like.
                QCOMPARE(draws.drawn.size() - before,
                         static_cast<std::size_t>(rollsCaptioned(*count)));
                QCOMPARE(running.display(), expectedLine(std::span(draws.drawn).subspan(before),
                                                         facesCaptioned(*die)));
            }
        }
    }

    void rollWithoutBothSelectionsChangesNothing() {
        ScriptedDraws draws({});
        RunningWindow running(draws);
        running.click("cmdRoll");
        QCOMPARE(running.display(), QString());
        // Typed text shows that the roll leaves the box alone; an empty box could not tell that
        // from being cleared.
        QTest::keyClicks(&running.control("txtDisp"), "my notes");
        running.click("opt4");
        running.click("cmdRoll");
        QCOMPARE(running.display(), QStringLiteral("my notes"));
        QCOMPARE(draws.taken(), 0u);

        // The case of a die without a count needs a new window, since the first one already has a
        // count selected.
        ScriptedDraws dieOnly({});
        RunningWindow other(dieOnly);
        other.click("optD12");
        other.click("cmdRoll");
        QCOMPARE(other.display(), QString());
        QCOMPARE(dieOnly.taken(), 0u);
    }

    void eachRollReplacesTheTextWithALineFromTheNextDraws() {
        // With four faces these give 0 + 1, 2 + 1, 3 + 1 and 1 + 1, so the first roll shows 1 and
        // 3 and the second goes on with 4 and 2.
        ScriptedDraws draws({0.0f, 0.5f, 0.75f, 0.25f});
        RunningWindow running(draws);
        QTest::keyClicks(&running.control("txtDisp"), "typed");
        running.click("opt2");
        running.click("optD4");
        running.click("cmdRoll");
        QCOMPARE(running.display(), QStringLiteral("1 : 3"));
        running.click("cmdRoll");
        QCOMPARE(running.display(), QStringLiteral("4 : 2"));
    }

    void longLineIsShownFromItsStartOnOneLine() {
        // Each draw gives floor(99.5) + 1 = 100, the widest face. Ten of them take 30 characters
        // and the nine separators 27, which makes the 57 checked below.
        ScriptedDraws draws(std::vector<float>(10, 0.995f));
        RunningWindow running(draws);
        running.click("opt10");
        running.click("optd100");
        running.click("cmdRoll");
        auto& box = running.control<QLineEdit>("txtDisp");
        QCOMPARE(box.text().size(), 57);
        // With the cursor at 0 the box shows the start of the line and not its end.
        QCOMPARE(box.cursorPosition(), 0);
    }

    void quitCloseAndSpaceAtStartEndTheProgramNormally() {
        ScriptedDraws draws({});
        {
            // Each way of ending gets a window of its own, destroyed at the end of its block
            // before the next one is made.
            RunningWindow running(draws);
            QCOMPARE(runUntilEnd(running.window(), [&] { running.click("cmdQuit"); }).status, 0);
        }
        {
            RunningWindow running(draws);
            QCOMPARE(runUntilEnd(running.window(), [&] { running.window().close(); }).status, 0);
        }
        {
            RunningWindow running(draws);
            const Ending ending = runUntilEnd(running.window(), [&] {
                // The key goes to whatever has the focus when the loop starts, with nothing
                // clicked before, so this also checks where the focus first lies.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            });
            QCOMPARE(ending.status, 0);
        }
    }

    // Enter on a focused button presses it, as Space does; Enter anywhere else presses
    // nothing, since neither button is the window's default.
    void enterPressesOnlyTheFocusedButton_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("lineAfter");
        QTest::addColumn<int>("status"); // -1: the program goes on
        QTest::newRow("Return on Roll") << "cmdRoll" << int(Qt::Key_Return) << "4" << -1;
        QTest::newRow("keypad Enter on Roll") << "cmdRoll" << int(Qt::Key_Enter) << "4" << -1;
        QTest::newRow("Return on Quit") << "cmdQuit" << int(Qt::Key_Return) << "" << 0;
        QTest::newRow("keypad Enter on Quit") << "cmdQuit" << int(Qt::Key_Enter) << "" << 0;
        QTest::newRow("Return on an option") << "optD6" << int(Qt::Key_Return) << "" << -1;
        QTest::newRow("Return in the box") << "txtDisp" << int(Qt::Key_Return) << "" << -1;
    }

    void enterPressesOnlyTheFocusedButton() {
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(QString, lineAfter);
        QFETCH(int, status);
        // One draw is enough: 0.5 on six faces gives 3 + 1 = 4, the line expected where Roll is
        // pressed.
        ScriptedDraws draws({0.5f});
        RunningWindow running(draws);
        running.click("opt1");
        running.click("optD6");
        QWidget& control = running.control(focused.toLatin1().constData());
        control.setFocus(Qt::TabFocusReason);
        // A keypad Enter arrives with the keypad modifier, so the test sends it as the keyboard
        // would.
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        // Rows that end the program need a running event loop to take the end status from; the
        // others press the key directly and look at the window.
        if (status >= 0) {
            const Ending ending = runUntilEnd(
                running.window(), [&] { QTest::keyClick(&control, Qt::Key(key), modifiers); });
            QCOMPARE(ending.status, status);
        } else {
            QTest::keyClick(&control, Qt::Key(key), modifiers);
            QCOMPARE(running.display(), lineAfter);
            QVERIFY(running.window().isVisible());
        }
        // Counting the draws also catches a roll that ran without changing the display.
        QCOMPARE(draws.taken(), lineAfter.isEmpty() ? 0u : 1u);
    }

    void aFailingRandomSourceIsReportedAndLeavesTheDisplayUnchanged_data() {
        QTest::addColumn<bool>("stuck");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the system call fails") << false << "Resource temporarily unavailable";
        QTest::newRow("the source is stuck")
            << true << "it gave the same value 3 times in a row, as a stuck source does";
    }

    void aFailingRandomSourceIsReportedAndLeavesTheDisplayUnchanged() {
        QFETCH(bool, stuck);
        QFETCH(QString, reason);
        // The system's source serves the first block of words (small ones, so every face is
        // 1), then fails or gives nothing but zero bytes.
        int fills = 0;
        // The counter goes up in the test itself, so it is already 1 while the first block is
        // filled. Later calls either raise the row's reason or fill with zeros; in the stuck case
        // the reason must come from the draw class itself.
        runtime::SystemUniformDraw draws([&](std::span<std::uint32_t> words) {
            if (fills++ > 0 && !stuck) {
                runtime::raiseRandomSourceUnavailable(reason.toStdString());
            }
            std::uint32_t small = 0;
            for (std::uint32_t& word : words) {
                // The first block counts 0, 1, 2 and so on, so no word repeats and it does not
                // look like a stuck source.
                word = fills == 1 ? small++ : 0u;
            }
        });
        RunningWindow running(draws);
        running.click("opt10");
        running.click("optd100");
        // Whole rolls of ten that the first block serves; the refill then falls inside a roll.
        static_assert(runtime::SystemUniformDraw::kBlockWords % 10 != 0);
        // If a block had 64 words, six rolls would use 60 and the next would take the last 4
        // before it needed a refill.
        for (std::size_t i = 0; i < runtime::SystemUniformDraw::kBlockWords / 10; ++i) {
            running.click("cmdRoll");
        }
        // The failing roll already has some of its faces when the refill fails, and none of them
        // may show.
        const QString lastLine = running.display();
        QCOMPARE(lastLine, QStringLiteral("1 : 1 : 1 : 1 : 1 : 1 : 1 : 1 : 1 : 1"));

        CapturedStandardError standardError;
        const Ending ending = runUntilEnd(running.window(), [&] { running.click("cmdRoll"); });
        const QString report =
            "Error 7: the system's random number source is not available: " + reason;
        QCOMPARE(ending.status, 1);
        QCOMPARE(ending.report, report);
        // The same words must go both to the message box and to standard error, there with the
        // program's name in front.
        QVERIFY(standardError.text().contains("kestrovel: " + report + "\n"));
        QCOMPARE(running.display(), lastLine);
    }

    void otherFailuresAreReportedInTheirOwnWords_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("report");
        QTest::newRow("out of memory")
            << 0 << "Error 8: not enough memory to carry out the last action; nothing was lost";
        QTest::newRow("anything else")
            << 1 << "Error 6: an unexpected failure: the library gave up";
    }

    void otherFailuresAreReportedInTheirOwnWords() {
        QFETCH(int, failure);
        QFETCH(QString, report);
        ScriptedDraws draws({});
        RunningWindow running(
            draws, withClick(window::kestrovelDescription(), "cmdRoll", [failure](runtime::Form&) {
                if (failure == 0) {
                    throw std::bad_alloc();
                }
                throw std::runtime_error("the library gave up");
            }));
        CapturedStandardError standardError;
        const Ending ending = runUntilEnd(running.window(), [&] { running.click("cmdRoll"); });
        QCOMPARE(ending.status, 1);
        QCOMPARE(ending.report, report);
        QVERIFY(standardError.text().contains("kestrovel: " + report + "\n"));
    }

    // A handler that asks a control for what its kind has not gets a failure status from the
    // real runtime, which the object-call test reports, rather than a crash.
    void anOperationTheControlHasNotIsReported_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("report");
        QTest::newRow("option read of the box")
            << 0 << "Error 2: option read on text box txtDisp failed with status -1";
        QTest::newRow("text write to an option")
            << 1 << "Error 2: text write on option button opt1 failed with status -1";
    }

    void anOperationTheControlHasNotIsReported() {
        QFETCH(int, operation);
        QFETCH(QString, report);
        ScriptedDraws draws({});
        RunningWindow running(
            draws,
            withClick(window::kestrovelDescription(), "cmdRoll", [operation](runtime::Form& form) {
                if (operation == 0) {
                    const runtime::ControlRef box = form.fetch("txtDisp");
                    // The failed status is raised as an error that names the operation and the
                    // control. The status -1 in the expected report differs from the one
                    // FailingForm gives, so it comes from the real control.
                    runtime::raiseOnFailedCall(box->readOption().status, *box, "option read");
                } else {
                    const runtime::ControlRef option = form.fetch("opt1");
                    runtime::raiseOnFailedCall(option->writeText("1"), *option, "text write");
                }
            }));
        CapturedStandardError standardError;
        const Ending ending = runUntilEnd(running.window(), [&] { running.click("cmdRoll"); });
        QCOMPARE(ending.status, 1);
        QCOMPARE(ending.report, report);
    }

    void failuresAreReportedAndEndTheProgram_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("textAfter");
        // The table holds the operation as a plain int, and the test casts it back when it builds
        // the form.
        const int read = static_cast<int>(FailingForm::Operation::optionRead);
        const int write = static_cast<int>(FailingForm::Operation::textWrite);
        const QString readFailed = "Error 2: option read on option button %1 failed with "
                                   "status -2147467259";
        // Nothing is selected here, yet the report is expected: the handler reads opt1 before it
        // can know that.
        QTest::newRow("first option read")
            << QStringList{} << "opt1" << read << readFailed.arg("opt1") << "before";
        // The text after is 4 and not the typed one: the line for opt1 was written before opt2 was
        // read, and a later failure does not take it back.
        QTest::newRow("a pair after a selected one")
            << QStringList{"opt1", "optD6"} << "opt2" << read << readFailed.arg("opt2") << "4";
        QTest::newRow("text write")
            << QStringList{"opt1", "optD6"} << "txtDisp" << write
            << "Error 2: text write on text box txtDisp failed with status -2147467259"
            << "before";
        // The empty name matches no control, so nothing is made to fail. Two dice reach the second
        // draw, which is not a number, and that causes the fault.
        QTest::newRow("floating-point fault")
            << QStringList{"opt2", "optD6"} << "" << read
            << "Error 1: Floating-point fault (invalid operation, division by zero or overflow)"
            << "before";
    }

    void failuresAreReportedAndEndTheProgram() {
        QFETCH(QStringList, selected);
        QFETCH(QString, failing);
        QFETCH(int, operation);
        QFETCH(QString, report);
        QFETCH(QString, textAfter);

        ScriptedDraws draws({0.5f, std::numeric_limits<float>::quiet_NaN()});
        // The real handler runs on the failing form, which lives for this one call. The lambda
        // refers to the row's values, so they are declared before the window that keeps it.
        const auto roll = [&](runtime::Form& real) {
            FailingForm form(real, failing.toStdString(),
                             static_cast<FailingForm::Operation>(operation));
            window::cmdRoll_Click(form);
        };
        RunningWindow running(draws, withClick(window::kestrovelDescription(), "cmdRoll", roll));
        // Typed ahead of the roll, so that a row can tell a display left alone from one written or
        // cleared.
        QTest::keyClicks(&running.control("txtDisp"), "before");
        for (const QString& name : selected) {
            running.click(name.toLatin1().constData());
        }
        CapturedStandardError standardError;
        const Ending ending = runUntilEnd(running.window(), [&] { running.click("cmdRoll"); });
        QCOMPARE(ending.status, 1);
        QCOMPARE(ending.title, QStringLiteral("Kestrovel"));
        QCOMPARE(ending.report, report);
        QVERIFY(standardError.text().contains("kestrovel: " + report + "\n"));
        QCOMPARE(running.display(), textAfter);

        // Nothing of the window is handled once the program is ending.
        running.click("cmdRoll");
        QCOMPARE(running.display(), textAfter);
    }
};

} // namespace kestrovel::testing

KESTROVEL_QTEST_MAIN(kestrovel::testing::RollClickTest)
#include "roll_click_test.moc"
