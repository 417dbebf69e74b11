// What a screen reader is told of the real window on the offscreen platform: the display
// box read whole, each new line announced where the focus is (and why nothing happened when
// nothing did), each option's place in its group, the box selected only after it has the
// focus and left without a word.

#include "runtime/qt/accessibility/announcement.h"
#include "runtime/qt/controls/group_frame.h"
#include "support/qt_test_main.h"
#include "support/raised_error.h"
#include "support/running_window.h"
#include "support/scripted_draws.h"

#include <QAccessible>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace kestrovel::testing {
namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// What the window announced while one of these watches: Qt's own announcements, taken from
// Qt's update handler (the offscreen platform has no accessibility bridge to send them to).
class Announced {
public:
    explicit Announced(QWidget& window) : window_(window) {
        current = this;
        QAccessible::installUpdateHandler(&record);
    }
    ~Announced() {
        QAccessible::installUpdateHandler(nullptr);
        current = nullptr;
    }
    Announced(const Announced&) = delete;
    Announced& operator=(const Announced&) = delete;

    QStringList names;

private:
    static void record(QAccessibleEvent* event) {
        if (event->type() == QAccessible::Announcement && event->object() == &current->window_) {
            current->names << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
        }
    }

    static inline Announced* current = nullptr;
    QWidget& window_;
};
#else
runtime::qt::Announcement& announcementOf(QWidget& window) {
    for (QObject* child : window.children()) {
        if (auto* announcement = dynamic_cast<runtime::qt::Announcement*>(child)) {
            return *announcement;
        }
    }
    qFatal("the window has no announcement");
}

// What the window announced while one of these watches: the names its notification had each
// time it showed. (The offscreen platform has no accessibility bridge, so Qt sends no
// accessibility events here; a notification is spoken as it shows.)
class Announced : public QObject {
public:
    explicit Announced(QWidget& window) { announcementOf(window).installEventFilter(this); }

    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            names << static_cast<QWidget*>(watched)->accessibleName();
        }
        return false;
    }
};
#endif

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theBoxReportsOneRunOfAttributesOverItsWholeText() {
        ScriptedDraws draws({0.25f, 0.0f, 0.75f});
        RunningWindow running(draws);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(&running.control("txtDisp"))->textInterface();
        QVERIFY(text != nullptr);
        int start = -1;
        int end = -1;
        text->attributes(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 0));

        running.click("opt3");
        running.click("optD6");
        running.click("cmdRoll");
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("2 : 1 : 5"));
        for (const int offset : {0, 4, 8, 9}) {
            text->attributes(offset, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(0, 9));
        }
    }

    // A screen reader asking for the word at, before or after an offset gets a face with the
    // separator after it, as GTK's entry gives it: the word it reads as the caret moves.
    void theBoxGivesAFaceAndItsSeparatorAsAWord() {
        ScriptedDraws draws({0.25f, 0.0f, 0.75f});
        RunningWindow running(draws);
        running.click("opt3");
        running.click("optD6");
        running.click("cmdRoll");
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(&running.control("txtDisp"))->textInterface();
        struct Row {
            int offset;
            QString at, before, after;
        };
        const Row rows[] = {
            {0, QStringLiteral("2 : "), QString(), QStringLiteral("1 : ")},
            {2, QStringLiteral("2 : "), QString(), QStringLiteral("1 : ")},
            {4, QStringLiteral("1 : "), QStringLiteral("2 : "), QStringLiteral("5")},
            {8, QStringLiteral("5"), QStringLiteral("1 : "), QString()},
        };
        for (const Row& row : rows) {
            int start = -1;
            int end = -1;
            QCOMPARE(text->textAtOffset(row.offset, QAccessible::WordBoundary, &start, &end),
                     row.at);
            QCOMPARE(text->textBeforeOffset(row.offset, QAccessible::WordBoundary, &start, &end),
                     row.before);
            QCOMPARE(text->textAfterOffset(row.offset, QAccessible::WordBoundary, &start, &end),
                     row.after);
        }
        int start = -1;
        int end = -1;
        text->textAtOffset(4, QAccessible::WordBoundary, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(4, 8));
    }

    // Each new line, announced from the window. Before Qt 6.8, by a notification shown for
    // each line and hidden again at once: a screen reader speaks it as it shows, and never
    // finds it among what the window shows.
    void eachNewLineIsAnnounced() {
        ScriptedDraws draws({0.25f, 0.75f});
        RunningWindow running(draws);
        running.click("opt1");
        running.click("optD4");
        const Announced announced(running.window());
        running.click("cmdRoll");
        running.click("cmdRoll");
        QCOMPARE(announced.names, (QStringList{"2", "4"}));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        runtime::qt::Announcement& announcement = announcementOf(running.window());
        QCOMPARE(QAccessible::queryAccessibleInterface(&announcement)->role(),
                 QAccessible::Notification);
        QVERIFY(!announcement.isVisible());
        // It draws nothing over the picture and takes no click or focus.
        QCOMPARE(announcement.size(), QSize(1, 1));
        QCOMPARE(announcement.focusPolicy(), Qt::NoFocus);
        QVERIFY(announcement.testAttribute(Qt::WA_TransparentForMouseEvents));
#endif
    }

    // A Roll that writes nothing tells what is missing; one that writes a line tells only the
    // line, and a line written where the focus is is left to the screen reader, which reads
    // it there.
    void rollTellsWhatIsMissingWhenItWritesNothing() {
        struct Case {
            const char* name;
            QStringList clicks;
            QStringList announced;
        };
        const Case cases[] = {
            {"nothing chosen", {}, {"Choose a number of dice rolls and a die type first."}},
            {"a count only", {"opt2"}, {"Choose a die type first."}},
            {"a die only", {"optD6"}, {"Choose a number of dice rolls first."}},
            {"both", {"opt2", "optD6"}, {"4 : 1"}},
        };
        for (const Case& c : cases) {
            ScriptedDraws draws({0.5f, 0.0f});
            RunningWindow running(draws);
            for (const QString& name : c.clicks) {
                running.click(qPrintable(name));
            }
            const Announced announced(running.window());
            running.click("cmdRoll");
            QVERIFY2(announced.names == c.announced, c.name);
            QVERIFY2(running.display() == (c.clicks.size() == 2 ? "4 : 1" : ""), c.name);
        }
    }

    // A hint for groups that are not group frames is a fault of the description, told as the
    // window is built, not met at a click.
    void aHintNamingNoGroupFrameIsAClearError() {
        static constexpr std::array<std::string_view, 1> kNotAGroup{"lblTitle"};
        static constexpr std::array<runtime::ClickHint, 1> kHints{{{kNotAGroup, "Choose."}}};
        const runtime::ProgramDescription program = program::kestrovelDescription();
        std::vector<runtime::ControlRecord> controls(program.startupWindow.controls.begin(),
                                                     program.startupWindow.controls.end());
        std::ranges::find(controls, "cmdRoll", &runtime::ControlRecord::name)->details.clickHints =
            kHints;
        const runtime::WindowDescription window{program.startupWindow.window, controls};
        const runtime::ProgramDescription faulty{program.name, program.executable,
                                                 program.desktopId, window, program.clicks};
        ScriptedDraws draws({});
        const auto error = raisedError(
            [&] { runtime::qt::FormAdapter form(faulty, draws, runtime::qt::kOtherDesktop); });
        QVERIFY(error && error->number() == runtime::ErrorNumber::noSuchControl);
        QVERIFY2(error->description().find("lblTitle") != std::string_view::npos, error->what());
    }

    // Each frame: a panel named by its caption, which is also its text, each character where
    // the frame draws it, so that a screen reader's review of the screen reads the captions.
    void eachFrameGivesItsCaptionAsTextWhereItIsDrawn() {
        ScriptedDraws draws({});
        RunningWindow running(draws);
        for (const char* name : {"fraNumber", "fraDieType"}) {
            auto& frame = running.control<runtime::qt::GroupFrame>(name);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&frame);
            QCOMPARE(accessible->role(), QAccessible::Grouping);
            QCOMPARE(accessible->text(QAccessible::Name), frame.title());
            QAccessibleTextInterface* text = accessible->textInterface();
            QVERIFY2(text != nullptr, name);
            QCOMPARE(text->text(0, text->characterCount()), frame.title());
            const QRect caption(frame.mapToGlobal(frame.captionBox().topLeft()),
                                frame.captionBox().size());
            QRect covered;
            for (int offset = 0; offset < text->characterCount(); ++offset) {
                covered |= text->characterRect(offset);
            }
            QVERIFY2(caption.contains(covered), name);
            QVERIFY2(covered.width() >= caption.width() - 8, name); // the caption's whole width
        }
    }

    // Each option: named by its caption alone, not by its frame (whose name is said on
    // entering it), its place told as "n of m", checked when selected, selected by its action.
    void eachOptionTellsItsPlaceInItsGroup() {
        struct Place {
            const char* name;
            const char* caption;
            const char* place;
        };
        const Place places[] = {
            {"opt1", "1", "1 of 10"},  {"opt6", "6", "6 of 10"},    {"opt10", "10", "10 of 10"},
            {"optD2", "d2", "1 of 9"}, {"optD12", "d12", "6 of 9"}, {"optd100", "d100", "9 of 9"},
        };
        ScriptedDraws draws({});
        RunningWindow running(draws);
        for (const Place& place : places) {
            QWidget& option = running.control(place.name);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&option);
            QCOMPARE(accessible->role(), QAccessible::RadioButton);
            QCOMPARE(accessible->text(QAccessible::Name), QString(place.caption));
            QCOMPARE(accessible->text(QAccessible::Description), QString(place.place));
            for (const auto& [related, relation] : accessible->relations()) {
                QVERIFY2(related->object() != option.parentWidget(), place.name);
            }
            QVERIFY(accessible->state().checkable && !accessible->state().checked);
            accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY(accessible->state().checked);
            QVERIFY(running.control<QRadioButton>(place.name).isChecked());
        }
    }

    // The quiet selection below silences the part of Qt's line edit that reports its
    // changes, which is not public: this Qt must have it, and the box must not warn that it
    // has not.
    void theBoxFindsQtsLineControlToSilence() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QWidgetLineControl")));
        ScriptedDraws draws({});
        RunningWindow running(draws);
        const QObjectList parts = running.control("txtDisp").children();
        QVERIFY(std::ranges::any_of(
            parts, [](const QObject* part) { return part->inherits("QWidgetLineControl"); }));
    }

    // Tab selects the box's text and leaving drops it, neither told as a change of selection
    // (what tells a screen reader of one tells this signal too); a click selects nothing.
    void tabSelectsTheBoxsTextAndLeavingDropsItBothQuietly() {
        ScriptedDraws draws({0.5f});
        RunningWindow running(draws);
        running.click("opt1");
        running.click("optD6");
        running.click("cmdRoll");
        auto& box = running.control<QLineEdit>("txtDisp");
        QSignalSpy selectionChanges(&box, &QLineEdit::selectionChanged);

        box.setFocus(Qt::TabFocusReason);
        QCOMPARE(box.selectedText(), QStringLiteral("4"));
        running.control("cmdQuit").setFocus(Qt::TabFocusReason);
        QVERIFY(!box.hasSelectedText());
        QCOMPARE(selectionChanges.count(), 0);

        box.setFocus(Qt::MouseFocusReason);
        QVERIFY(!box.hasSelectedText());
    }

    // Moved by word, the caret stops once for each face of a line, at its end going right and
    // its start going left, as in a GTK entry, where a screen reader then reads ": 28", one
    // face; with Shift it selects the same way. The line's text is not changed.
    void theCaretMovesByWordOneFaceAStop_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("from");
        QTest::addColumn<QKeySequence::StandardKey>("key");
        QTest::addColumn<QList<int>>("stops");
        const QString faces = QStringLiteral("14 : 28 : 98");
        QTest::newRow("right from the start")
            << faces << 0 << QKeySequence::MoveToNextWord << QList<int>{2, 7, 12, 12};
        QTest::newRow("left from the end")
            << faces << 12 << QKeySequence::MoveToPreviousWord << QList<int>{10, 5, 0, 0};
        QTest::newRow("right from inside a face")
            << faces << 1 << QKeySequence::MoveToNextWord << QList<int>{2, 7};
        QTest::newRow("left from just after a face")
            << faces << 8 << QKeySequence::MoveToPreviousWord << QList<int>{5, 0};
        QTest::newRow("a typed line with no face")
            << QStringLiteral(" : ") << 0 << QKeySequence::MoveToNextWord << QList<int>{3};
    }

    void theCaretMovesByWordOneFaceAStop() {
        QFETCH(QString, line);
        QFETCH(int, from);
        QFETCH(QKeySequence::StandardKey, key);
        QFETCH(QList<int>, stops);
        ScriptedDraws draws({});
        RunningWindow running(draws);
        auto& box = running.control<QLineEdit>("txtDisp");
        box.setText(line);
        box.setFocus(Qt::MouseFocusReason);
        box.setCursorPosition(from);
        for (const int stop : stops) {
            QTest::keySequence(&box, QKeySequence(key));
            QCOMPARE(box.cursorPosition(), stop);
        }
        QCOMPARE(box.text(), line);
    }

    void shiftAndAWordKeySelectFaceByFace() {
        ScriptedDraws draws({});
        RunningWindow running(draws);
        auto& box = running.control<QLineEdit>("txtDisp");
        box.setText(QStringLiteral("14 : 28 : 98"));
        box.setFocus(Qt::MouseFocusReason);
        box.setCursorPosition(0);
        QTest::keySequence(&box, QKeySequence(QKeySequence::SelectNextWord));
        QTest::keySequence(&box, QKeySequence(QKeySequence::SelectNextWord));
        QCOMPARE(box.selectedText(), QStringLiteral("14 : 28"));
        QTest::keySequence(&box, QKeySequence(QKeySequence::SelectPreviousWord));
        QCOMPARE(box.selectedText(), QStringLiteral("14 : "));
    }
};

} // namespace kestrovel::testing

KESTROVEL_QTEST_MAIN(kestrovel::testing::AccessibilityTest)
#include "accessibility_test.moc"
