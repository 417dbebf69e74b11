// Roll and Quit on the real window, driven by real clicks, with the runtime's own event
// delivery and error report in between.

#include "program/handlers.h"
#include "runtime/random/system_uniform_draw.h"
#include "support/failing_form.h"
#include "support/qt_test_main.h"
#include "support/recording_draws.h"
#include "support/running_window.h"
#include "support/scripted_draws.h"

#include <QEvent>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>

namespace kestrovel::testing {
namespace {

// The line the description gives for these draws, worked out in whole numbers: a draw is
// k * 2^-24, and face k * N / 2^24 + 1 is exactly floor(U * N) + 1.
QString expectedLine(std::span<const float> draws, int faces) {
    QStringList parts;
    for (const float draw : draws) {
        const auto k = static_cast<std::int64_t>(draw * 0x1p24f);
        parts << QString::number(k * faces / (std::int64_t{1} << 24) + 1);
    }
    return parts.join(" : ");
}

// What the process writes to standard error while it lives.
class CapturedStandardError {
public:
    CapturedStandardError() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~CapturedStandardError() {
        restore();
        std::fclose(file_);
    }
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;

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
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }

    std::FILE* file_;
    int saved_;
};

// Runs the event loop until the program ends, doing `gesture` once it runs and answering
// any message box on the way. Returns the program's end status and the box's text.
struct Ending {
    int status;
    QString title;
    QString report;
};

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
    QTimer::singleShot(0, &window, gesture);
    QTimer::singleShot(10000, &window, [] { QCoreApplication::exit(-99); });
    ending.status = QApplication::exec();
    return ending;
}

// The ways a user ends the program.
enum class Gesture { quit, close, spaceAtStart };

// The faults a Roll can meet, each injected in its own way.
enum class Fault {
    optionReadFails,     // a named option's read reports a failed call
    textWriteFails,      // the display box's write reports a failed call
    floatingPointFault,  // a draw that is not a number
    wrongKind,           // the handler asks a control for what its kind has not
    outOfMemory,         // the handler runs out of memory
    unexpectedException, // the handler lets out some other exception
    randomSourceFails,   // the system's source fails on a refill
    randomSourceStuck,   // the system's source gives nothing but zero bytes on a refill
};

// The system's first block, a sound one so that it passes the health tests.
constexpr std::uint32_t kFirstBlockSeed = 2027u;

// The line of the last roll of ten d100 that the first block serves whole: face
// floor(k x 100 / 2^24) + 1 of each word's top 24 bits k.
QString lastLineOfTheFirstBlock() {
    std::mt19937 words(kFirstBlockSeed);
    words.discard(runtime::SystemUniformDraw::kBlockWords / 10 * 10 - 10);
    QStringList faces;
    for (int i = 0; i < 10; ++i) {
        faces << QString::number((words() >> 8) * 100 / (1u << 24) + 1);
    }
    return faces.join(QStringLiteral(" : "));
}

// The draws and the Roll handler that meet one fault.
class Injection {
public:
    Injection(Fault fault, std::string control)
        : fault_(fault), control_(std::move(control)),
          scripted_({0.5f, std::numeric_limits<float>::quiet_NaN()}),
          system_([this](std::span<std::uint32_t> words) { fill(words); }) {}

    runtime::UniformDraw& draws() {
        if (fromTheSystem()) {
            return system_;
        }
        return scripted_;
    }

    runtime::ClickHandler handler() {
        switch (fault_) {
        case Fault::optionReadFails:
        case Fault::textWriteFails:
            return [this](runtime::Form& real) {
                FailingForm form(real, control_,
                                 fault_ == Fault::optionReadFails
                                     ? FailingForm::Operation::optionRead
                                     : FailingForm::Operation::textWrite);
                program::cmdRoll_Click(form);
            };
        case Fault::wrongKind:
            return [this](runtime::Form& form) {
                const runtime::ControlRef control = form.fetch(control_);
                if (control->kind() == runtime::ControlKind::textBox) {
                    runtime::raiseOnFailedCall(control->readOption().status, *control,
                                               "option read");
                } else {
                    runtime::raiseOnFailedCall(control->writeText("1"), *control, "text write");
                }
            };
        case Fault::outOfMemory:
            return [](runtime::Form&) { throw std::bad_alloc(); };
        case Fault::unexpectedException:
            return [](runtime::Form&) { throw std::runtime_error("the library gave up"); };
        case Fault::floatingPointFault:
        case Fault::randomSourceFails:
        case Fault::randomSourceStuck:
            break;
        }
        return program::cmdRoll_Click;
    }

    // Rolls ten as often as the system's first block serves, so that the next Roll's refill
    // falls inside it.
    void rollUpToTheFault(RunningWindow& running) {
        static_assert(runtime::SystemUniformDraw::kBlockWords % 10 != 0);
        if (fromTheSystem()) {
            for (std::size_t i = 0; i < runtime::SystemUniformDraw::kBlockWords / 10; ++i) {
                running.click("cmdRoll");
            }
        }
    }

private:
    bool fromTheSystem() const {
        return fault_ == Fault::randomSourceFails || fault_ == Fault::randomSourceStuck;
    }

    void fill(std::span<std::uint32_t> words) {
        if (fills_++ > 0 && fault_ == Fault::randomSourceFails) {
            runtime::raiseRandomSourceUnavailable("Resource temporarily unavailable");
        }
        std::mt19937 sound(kFirstBlockSeed);
        for (std::uint32_t& word : words) {
            word = fills_ == 1 ? sound() : 0u;
        }
    }

    Fault fault_;
    std::string control_;
    ScriptedDraws scripted_;
    int fills_ = 0;
    runtime::SystemUniformDraw system_;
};

} // namespace
} // namespace kestrovel::testing

Q_DECLARE_METATYPE(kestrovel::testing::Gesture)
Q_DECLARE_METATYPE(kestrovel::testing::Fault)

namespace kestrovel::testing {

// The paints a widget gets while this counts.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~PaintCount() override { widget_.removeEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

private:
    QWidget& widget_;
};

class RollClickTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
                const std::size_t before = draws.drawn.size();
                running.click(count->objectName().toLatin1().constData());
                running.click(die->objectName().toLatin1().constData());
                running.click("cmdRoll");
                QCOMPARE(draws.drawn.size() - before,
                         static_cast<std::size_t>(rollsCaptioned(*count)));
                QCOMPARE(running.display(), expectedLine(std::span(draws.drawn).subspan(before),
                                                         facesCaptioned(*die)));
            }
        }
    }

    void rollWithoutBothSelectionsChangesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("nothing selected") << "" << QStringList{};
        QTest::newRow("only a count, over typed text") << "my notes" << QStringList{"opt4"};
        QTest::newRow("only a die") << "" << QStringList{"optD12"};
    }

    void rollWithoutBothSelectionsChangesNothing() {
        QFETCH(QString, typed);
        QFETCH(QStringList, selected);
        ScriptedDraws draws({});
        RunningWindow running(draws);
        QTest::keyClicks(&running.control("txtDisp"), typed);
        for (const QString& name : selected) {
            running.click(name.toLatin1().constData());
        }
        running.click("cmdRoll");
        QCOMPARE(running.display(), typed);
        QCOMPARE(draws.taken(), 0u);
    }

    void eachRollReplacesTheTextWithALineFromTheNextDraws() {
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
        ScriptedDraws draws(std::vector<float>(10, 0.995f));
        RunningWindow running(draws);
        running.click("opt10");
        running.click("optd100");
        running.click("cmdRoll");
        auto& box = running.control<QLineEdit>("txtDisp");
        QCOMPARE(box.text().size(), 57);
        QCOMPARE(box.cursorPosition(), 0);
    }

    // A roll repaints what it changed, the box and the button, and not the picture behind
    // them, which each drawing decodes again.
    void aRollRepaintsTheBoxNotThePicture() {
        ScriptedDraws draws(std::vector<float>(10, 0.5f));
        RunningWindow running(draws);
        running.click("opt10");
        running.click("optd100");
        QCoreApplication::processEvents();
        PaintCount window(running.window());
        PaintCount box(running.control("txtDisp"));
        running.click("cmdRoll");
        QCoreApplication::processEvents();
        QCOMPARE(running.display().count(QStringLiteral(" : ")), 9);
        QVERIFY(box.paints > 0);
        QCOMPARE(window.paints, 0);
    }

    void quitCloseAndSpaceAtStartEndTheProgramNormally_data() {
        QTest::addColumn<Gesture>("gesture");
        QTest::newRow("Quit") << Gesture::quit;
        QTest::newRow("closing the window") << Gesture::close;
        QTest::newRow("Space at start") << Gesture::spaceAtStart;
    }

    void quitCloseAndSpaceAtStartEndTheProgramNormally() {
        QFETCH(Gesture, gesture);
        ScriptedDraws draws({});
        RunningWindow running(draws);
        const Ending ending = runUntilEnd(running.window(), [&] {
            switch (gesture) {
            case Gesture::quit:
                return running.click("cmdQuit");
            case Gesture::close:
                running.window().close();
                return;
            case Gesture::spaceAtStart:
                return QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            }
        });
        QCOMPARE(ending.status, 0);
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
        ScriptedDraws draws({0.5f});
        RunningWindow running(draws);
        running.click("opt1");
        running.click("optD6");
        QWidget& control = running.control(focused.toLatin1().constData());
        control.setFocus(Qt::TabFocusReason);
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        if (status >= 0) {
            const Ending ending = runUntilEnd(
                running.window(), [&] { QTest::keyClick(&control, Qt::Key(key), modifiers); });
            QCOMPARE(ending.status, status);
        } else {
            QTest::keyClick(&control, Qt::Key(key), modifiers);
            QCOMPARE(running.display(), lineAfter);
            QVERIFY(running.window().isVisible());
        }
        QCOMPARE(draws.taken(), lineAfter.isEmpty() ? 0u : 1u);
    }

    // An arrow on a push button leaves the focus there: it never reaches into a group, where
    // the next arrow would change the choice.
    void arrowsOnAButtonLeaveTheFocusThere_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const char* button : {"cmdRoll", "cmdQuit"}) {
            for (const auto& [name, key] : {std::pair{"Left", Qt::Key_Left},
                                            {"Right", Qt::Key_Right},
                                            {"Up", Qt::Key_Up},
                                            {"Down", Qt::Key_Down}}) {
                QTest::addRow("%s on %s", name, button) << button << int(key);
            }
        }
    }

    void arrowsOnAButtonLeaveTheFocusThere() {
        QFETCH(QString, button);
        QFETCH(int, key);
        ScriptedDraws draws({});
        RunningWindow running(draws);
        running.click("opt3");
        running.click("optD6");
        QWidget& focused = running.control(button.toLatin1().constData());
        focused.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&focused, Qt::Key(key));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), &focused);
        QVERIFY(running.control<QRadioButton>("opt3").isChecked());
        QVERIFY(running.control<QRadioButton>("optD6").isChecked());
        QCOMPARE(draws.taken(), 0u);
    }

    // Every failure a Roll can meet, each injected its own way; all are reported in their own
    // words in the box and on standard error, and end the program, with the display as the
    // failure found it and nothing of the window handled after.
    void everyFailureIsReportedAndEndsTheProgram_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("control"); // the control that fails, for a failed call
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("textAfter");
        const QString failed = QString("failed with status %1").arg(kUnspecifiedFailure);
        const QString noSource = "Error 7: the system's random number source is not available: ";
        QTest::newRow("the first option read")
            << Fault::optionReadFails << QStringList{} << "opt1"
            << "Error 2: option read on option button opt1 " + failed << "before";
        QTest::newRow("an option read after a matching pair")
            << Fault::optionReadFails << QStringList{"opt1", "optD6"} << "opt2"
            << "Error 2: option read on option button opt2 " + failed << "4";
        QTest::newRow("the text write")
            << Fault::textWriteFails << QStringList{"opt1", "optD6"} << "txtDisp"
            << "Error 2: text write on text box txtDisp " + failed << "before";
        QTest::newRow("a floating-point fault")
            << Fault::floatingPointFault << QStringList{"opt2", "optD6"} << ""
            << "Error 1: Floating-point fault (invalid operation, division by zero or overflow)"
            << "before";
        // A handler that asks a control for what its kind has not gets a failure status from
        // the real runtime, rather than a crash.
        QTest::newRow("an option read of the box")
            << Fault::wrongKind << QStringList{} << "txtDisp"
            << "Error 2: option read on text box txtDisp failed with status -1"
            << "before";
        QTest::newRow("a text write to an option")
            << Fault::wrongKind << QStringList{} << "opt1"
            << "Error 2: text write on option button opt1 failed with status -1"
            << "before";
        QTest::newRow("out of memory")
            << Fault::outOfMemory << QStringList{} << ""
            << "Error 8: not enough memory to carry out the last action; nothing was lost"
            << "before";
        QTest::newRow("any other exception")
            << Fault::unexpectedException << QStringList{} << ""
            << "Error 6: an unexpected failure: the library gave up"
            << "before";
        // The system's source serves its first block of words, then fails or gives nothing
        // but zero bytes, inside a roll of ten.
        QTest::newRow("the system's source fails")
            << Fault::randomSourceFails << QStringList{"opt10", "optd100"} << ""
            << noSource + "Resource temporarily unavailable" << lastLineOfTheFirstBlock();
        QTest::newRow("the system's source is stuck")
            << Fault::randomSourceStuck << QStringList{"opt10", "optd100"} << ""
            << noSource + "it gave one byte 6 times in a row, as a stuck source does"
            << lastLineOfTheFirstBlock();
    }

    void everyFailureIsReportedAndEndsTheProgram() {
        QFETCH(Fault, fault);
        QFETCH(QStringList, selected);
        QFETCH(QString, control);
        QFETCH(QString, report);
        QFETCH(QString, textAfter);

        // Given a window whose Roll meets the fault,
        Injection injection(fault, control.toStdString());
        RunningWindow running(injection.draws(), withClick(program::kestrovelDescription(),
                                                           "cmdRoll", injection.handler()));
        QTest::keyClicks(&running.control("txtDisp"), "before");
        for (const QString& name : selected) {
            running.click(name.toLatin1().constData());
        }
        injection.rollUpToTheFault(running);

        // when Roll is clicked,
        CapturedStandardError standardError;
        const Ending ending = runUntilEnd(running.window(), [&] { running.click("cmdRoll"); });

        // the failure is reported and ends the program.
        QCOMPARE(ending.status, 1);
        QCOMPARE(ending.title, QStringLiteral("Kestrovel"));
        QCOMPARE(ending.report, report);
        QVERIFY(standardError.text().contains("kestrovel: " + report + "\n"));
        QCOMPARE(running.display(), textAfter);
        running.click("cmdRoll");
        QCOMPARE(running.display(), textAfter);
    }
};

} // namespace kestrovel::testing

KESTROVEL_QTEST_MAIN(kestrovel::testing::RollClickTest)
#include "roll_click_test.moc"
