// The window as the runtime builds it from frmDice's description, checked widget by widget
// against the description and against the invariants a fixed layout must keep.

#include "program/frm_dice.h"
#include "runtime/qt/accessibility/announcement.h"
#include "runtime/qt/controls/group_frame.h"
#include "runtime/qt/controls/legible_colour.h"
#include "runtime/qt/text.h"
#include "runtime/qt/window/build_window.h"
#include "runtime/runtime_error.h"
#include "support/qt_test_main.h"
#include "support/raised_error.h"
#include "support/running_window.h"
#include "support/scripted_draws.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>

#include <algorithm>
#include <cstdlib>

namespace kestrovel::testing {
namespace {

using runtime::ControlKind;
using runtime::ControlRecord;

// Integer division by 15 turns a description's units into pixels, so a record of 15 by 15 is one
// pixel and any remainder is dropped: 1000 / 15 gives 66. The result is relative to the record's
// container, as QWidget::geometry() is to its parent, which is why the two can be compared
// directly.
QRect pixelGeometry(const ControlRecord& record) {
    return {record.left / 15, record.top / 15, record.width / 15, record.height / 15};
}

// Asks Qt's meta-object system for the class, so a widget of a class derived from the expected one
// passes as well. The switch has no default, which lets a compiler warn when ControlKind gains a
// value that is not handled here.
bool hasKind(const QWidget& widget, ControlKind kind) {
    switch (kind) {
    case ControlKind::label:
        return qobject_cast<const QLabel*>(&widget) != nullptr;
    case ControlKind::groupFrame:
        return qobject_cast<const QGroupBox*>(&widget) != nullptr;
    case ControlKind::optionButton:
        return qobject_cast<const QRadioButton*>(&widget) != nullptr;
    case ControlKind::button:
        return qobject_cast<const QPushButton*>(&widget) != nullptr;
    case ControlKind::textBox:
        return qobject_cast<const QLineEdit*>(&widget) != nullptr;
    }
    // Reached only by a value outside the listed kinds, which then fails the caller's check.
    return false;
}

// QWidget has no common accessor for its text, so the classes are tried in turn. The widget must
// be of one of the kinds that hasKind accepts.
QString caption(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text();
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(&widget)) {
        return frame->title();
    }
    // One branch serves push buttons and option buttons, as both inherit text() from
    // QAbstractButton.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return button->text();
    }
    // What is left must be a line edit: the cast is not tested, so a widget of any other class
    // would be dereferenced as null. The caller runs hasKind first for that reason.
    return qobject_cast<const QLineEdit*>(&widget)->text();
}

// Colour schemes as the desktops give them to Qt: text (window, button and view text alike),
// window (and button face), base and highlight; an invalid colour keeps the standard one.
struct Scheme {
    // Becomes part of the data row's name, so a failure tells which scheme it happened in.
    const char* name;
    QColor text;
    QColor window;
    QColor base;
    QColor highlight;
};

// Test rows carry an index into this array, and their _data functions loop over its whole length,
// so a new entry adds rows to both the selector and the focus tests. The first entry holds only
// invalid colours and so leaves the standard palette as it is.
const Scheme kSchemes[] = {
    {"standard", {}, {}, {}, {}},
    {"KDE Breeze Dark", QColor(0xfc, 0xfc, 0xfc), QColor(0x2a, 0x2e, 0x32),
     QColor(0x1b, 0x1e, 0x20), QColor(0x3d, 0xae, 0xe9)},
    {"Adwaita-dark", QColor(Qt::white), QColor(0x35, 0x35, 0x35), QColor(0x2d, 0x2d, 0x2d),
     QColor(0x15, 0x53, 0x9e)},
    {"high contrast, dark", QColor(Qt::white), QColor(Qt::black), QColor(Qt::black),
     QColor(0x1a, 0xeb, 0xff)},
    {"high contrast, light", QColor(Qt::black), QColor(Qt::white), QColor(Qt::white),
     QColor(0x37, 0x00, 0x6e)},
};

// Installs a scheme for the whole application. Tests call it before they create their
// RunningWindow, so the window is built under the scheme instead of changing to it later.
void applyScheme(const Scheme& scheme) {
    // Starting from the style's own palette, not the current one, keeps colours of a scheme
    // applied earlier from mixing into this one.
    QPalette palette = QApplication::style()->standardPalette();
    const auto set = [&](QPalette::ColorRole role, const QColor& colour) {
        // A default-constructed QColor is invalid, which is how a Scheme says "leave this role
        // alone". Without a colour group, setColor sets the active, inactive and disabled groups
        // alike.
        if (colour.isValid()) {
            palette.setColor(role, colour);
        }
    };
    set(QPalette::Text, scheme.text);
    set(QPalette::WindowText, scheme.text);
    set(QPalette::ButtonText, scheme.text);
    set(QPalette::Window, scheme.window);
    set(QPalette::Button, scheme.window);
    set(QPalette::Base, scheme.base);
    set(QPalette::Highlight, scheme.highlight);
    QApplication::setPalette(palette);
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Every test that looks at a window builds its own RunningWindow, so focus
// and selection never carry over; the application palette is the state they share, and
// initTestCase and cleanup look after it. The draws script is empty because no test here rolls the
// dice.
class WindowLayoutTest : public QObject {
    Q_OBJECT

    ScriptedDraws noDraws{{}};
    // The scheme the tests start from; a test that changes it may stop at any failed check.
    QPalette standardScheme_;

private Q_SLOTS:
    // Runs once, before the first test, while the palette is still untouched.
    void initTestCase() { standardScheme_ = QApplication::palette(); }
    // Qt Test calls this after every test function and every data row, also after a failed one, so
    // neither a row nor a test inherits the palette of the one before.
    void cleanup() { QApplication::setPalette(standardScheme_); }

    // Checks the window itself: its identity, its fixed size, its title bar buttons and its icon,
    // pixel by pixel.
    void windowIsAFixedToolWindowOfTheDescribedSize() {
        RunningWindow running(noDraws);
        QWidget& window = running.window();
        QCOMPARE(window.objectName(), QStringLiteral("frmDice"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kestrovel"));
        QCOMPARE(window.size(), QSize(466, 478));
        // Equal bounds are what make the size fixed: there is no other size left that the user or
        // the window manager could choose.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        // windowType() masks the hints out of the flags, so the type is compared alone and the
        // title bar buttons are checked one by one below.
        QCOMPARE(window.windowType(), Qt::Tool);
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Qt sets this attribute by itself only for windows of type Qt::Window. A tool window
        // needs it set explicitly, or closing it would not end the application.
        QVERIFY(window.testAttribute(Qt::WA_QuitOnClose));
        // The described icon, as Qt's own reader reads the Windows icon file: opaque where its
        // mask is, in its 256 colours there.
        const QImage described = QImage(QStringLiteral(KESTROVEL_ASSETS_DIR "/kestrovel.ico"))
                                     .convertToFormat(QImage::Format_ARGB32);
        // Both images are brought to the same 32-bit format, so that pixel() values can be
        // compared as plain numbers.
        const QImage shown =
            window.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        // The sizes come first because the loop reads all 32 by 32 positions of both images; an
        // icon that failed to load has size 0 by 0 and stops here.
        QCOMPARE(shown.size(), QSize(32, 32));
        QCOMPARE(described.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb want = described.pixel(x, y);
                const QRgb got = shown.pixel(x, y);
                // Transparency must agree everywhere, but colour only where something shows: the
                // colour stored under a fully transparent pixel means nothing and may differ
                // between two readers.
                QCOMPARE(qAlpha(got), qAlpha(want));
                if (qAlpha(want) != 0) {
                    QCOMPARE(got, want);
                }
            }
        }
        // All the installed sizes of the icon, once the window is drawn.
        const auto iconSizes = [&] {
            // Sorted by width, so the comparison does not depend on the order in which the sizes
            // were added.
            QList<QSize> sizes = window.windowIcon().availableSizes();
            std::ranges::sort(sizes, {}, &QSize::width);
            return sizes;
        };
        // QTRY_COMPARE evaluates iconSizes() again and again while events are processed, until it
        // matches or the time runs out. The parentheses around the expected list keep the
        // preprocessor from splitting it at its commas.
        QTRY_COMPARE(
            iconSizes(),
            (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    }

    // Minimises the window from the program's side and waits for it to come back without any
    // further input.
    void aMinimisedWindowReturnsAtOnce() {
        RunningWindow running(noDraws);
        running.window().setWindowState(Qt::WindowMinimized);
        // Proves that the state was really taken, before any event is processed. Without this the
        // wait below would also pass for a window that had never been minimised.
        QVERIFY(running.window().isMinimized());
        QTRY_VERIFY(!running.window().isMinimized() && running.window().isVisible());
    }

    // Works in both directions: the count catches a widget that the description does not mention,
    // and the loop over the records catches one that is missing or built differently.
    void everyControlIsBuiltAsDescribed() {
        RunningWindow running(noDraws);
        // The 25 controls, and before Qt 6.8 the runtime's invisible announcement for screen
        // readers (Qt 6.8 announces without a widget).
        constexpr int kAnnouncementWidgets = QT_VERSION < QT_VERSION_CHECK(6, 8, 0) ? 1 : 0;
        // findChildren descends through the frames by default, so the options inside them are
        // counted together with the window's direct children.
        const QList<QWidget*> children = running.window().findChildren<QWidget*>();
        QCOMPARE(children.size(), 25 + kAnnouncementWidgets);
        // Counted separately so that the total cannot come out right by accident, for example with
        // one control too many and no announcement.
        QCOMPARE(std::ranges::count_if(children,
                                       [](QWidget* child) {
                                           return dynamic_cast<runtime::qt::Announcement*>(child) !=
                                                  nullptr;
                                       }),
                 kAnnouncementWidgets);
        for (const ControlRecord& record : program::frmDice.controls) {
            const QString name = runtime::qt::toQString(record.name);
            auto* widget = running.window().findChild<QWidget*>(name);
            // A failed QVERIFY2 returns from the test, so the lines below may use the pointer
            // freely. In the same way the check of the kind must come before caption(), which
            // relies on it.
            QVERIFY2(widget != nullptr, qPrintable(name));
            QVERIFY2(hasKind(*widget, record.kind), qPrintable(name));
            // A record names its container by object name, which may be the window itself or a
            // frame.
            QCOMPARE(widget->parentWidget()->objectName(),
                     runtime::qt::toQString(record.container));
            QCOMPARE(widget->geometry(), pixelGeometry(record));
            QCOMPARE(caption(*widget), runtime::qt::toQString(record.caption));
            // isVisible() is true only if the widget's ancestors are shown too, so this also
            // covers a frame that was left hidden.
            QVERIFY(widget->isVisible() && widget->isEnabled());
        }
    }

    // What shows: the screen reader's announcement, never shown, lies under a control.
    void controlsNeitherOverlapNorLeaveTheirContainer() {
        RunningWindow running(noDraws);
        auto controls = running.window().findChildren<QWidget*>();
        controls.removeIf([](const QWidget* control) { return !control->isVisible(); });
        for (const QWidget* a : controls) {
            // A widget's geometry is in its parent's coordinates, the same ones that the parent's
            // rect() uses, so no mapping is needed.
            QVERIFY2(a->parentWidget()->rect().contains(a->geometry()),
                     qPrintable(a->objectName()));
            for (const QWidget* b : controls) {
                // Only siblings share a coordinate system. An option and the frame that holds it
                // naturally lie over each other and are left out here.
                if (a != b && a->parentWidget() == b->parentWidget()) {
                    // Controls may touch: a rectangle at x 0 with width 10 and one at x 10 do not
                    // intersect, since the first ends at pixel 9.
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " overlaps " + b->objectName()));
                }
            }
        }
    }

    // Measured with the real fonts: the captions must fit where the layout puts them.
    void captionsFitTheirControls() {
        RunningWindow running(noDraws);
        for (auto* option : running.window().findChildren<QRadioButton*>()) {
            QStyleOptionButton style;
            // Copies the option's rectangle, state and font metrics into the style option. The
            // style then answers with the area it leaves for the caption beside the selector,
            // which differs from style to style.
            style.initFrom(option);
            const QRect text =
                option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
            // The caption's advance is compared with that area and not with the whole button,
            // whose width also holds the selector.
            QVERIFY2(option->fontMetrics().horizontalAdvance(option->text()) <= text.width(),
                     qPrintable(option->objectName()));
            QVERIFY2(option->fontMetrics().height() <= option->height(),
                     qPrintable(option->objectName()));
        }
        for (auto* frame : running.window().findChildren<runtime::qt::GroupFrame*>()) {
            // The frame computes the box of its own caption; a caption wider than the frame would
            // reach outside rect().
            QVERIFY2(frame->rect().contains(frame->captionBox()), qPrintable(frame->objectName()));
        }
        for (auto* button : running.window().findChildren<QPushButton*>()) {
            // Strictly less, because a caption as wide as the button would leave no room for the
            // border.
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        }
        auto& title = running.control<QLabel>("lblTitle");
        // Only the width of this box is used. The height is checked through the font's full line
        // height, which does not depend on which letters the title happens to contain.
        const QRect needed = title.fontMetrics().boundingRect(title.text());
        QVERIFY(needed.width() <= title.width());
        QVERIFY(title.fontMetrics().height() <= title.height());
        QVERIFY(title.font().bold());
        // "Century Gothic" is missing here (and on a plain Windows): the geometric sans the
        // program carries stands in, whatever the system has.
        QCOMPARE(QFontInfo(title.font()).family(), QStringLiteral("Kestrovel Title"));
        // Cut to the Western characters at build time: none of the caption's may fall out.
        const QRawFont face = QRawFont::fromFont(title.font());
        // QRawFont looks at this one face only, whereas ordinary text drawing would quietly take a
        // missing character from another font.
        for (const QChar character : title.text()) {
            QVERIFY2(face.supportsCharacter(character), qPrintable(QString(character)));
        }
        // pointSizeF() keeps the fraction that pointSize() would round away, and is -1 for a font
        // whose size was set in pixels, so this also checks the unit.
        QCOMPARE(title.font().pointSizeF(), 14.25);
        QCOMPARE(title.alignment(), Qt::AlignHCenter | Qt::AlignTop);
    }

    // Describes the state before any input, which other tests here build on: the Tab test starts
    // from the focused cmdQuit, and the selector test needs opt3 neither selected nor focused.
    void opensWithNothingSelectedAnEmptyBoxAndFocusOnQuit() {
        RunningWindow running(noDraws);
        for (auto* option : running.window().findChildren<QRadioButton*>()) {
            QVERIFY2(!option->isChecked(), qPrintable(option->objectName()));
        }
        QVERIFY(running.display().isEmpty());
        QCOMPARE(QApplication::focusWidget(), &running.control("cmdQuit"));
        for (auto* button : running.window().findChildren<QPushButton*>()) {
            // Neither flag may be set, so that no button claims the Enter key while the focus is
            // elsewhere.
            QVERIFY(!button->isDefault() && !button->autoDefault());
        }
    }

    // Presses Tab until the focus is back at cmdQuit, notes the name at each stop and compares the
    // order of the groups, not of the single options.
    void tabVisitsCountsDiesRollAndTheBoxThenWraps() {
        RunningWindow running(noDraws);
        QStringList forward{QApplication::focusWidget()->objectName()};
        // The list starts with cmdQuit itself, so a size of 1 lets the first key through; after
        // that a return to cmdQuit ends the walk. The limit of 40 ends it when the focus gets
        // stuck or circles without reaching cmdQuit.
        for (int i = 0; i < 40 && (forward.size() == 1 || forward.back() != "cmdQuit"); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << QApplication::focusWidget()->objectName();
        }
        // Collapse each group to one stop: which options of a group Tab stops at is the
        // toolkit's choice.
        QStringList stops;
        for (const QString& name : forward) {
            // The comparison is case-sensitive, so optd100 does not match "optD" and needs its own
            // test before the general "opt" prefix: optD8 and optd100 become "dice", opt5 becomes
            // "counts".
            const QString stop = name.startsWith("optD") || name == "optd100" ? "dice"
                                 : name.startsWith("opt")                     ? "counts"
                                                                              : name;
            // Only neighbouring repeats are merged. If Tab left a group and came back to it later,
            // the group would appear twice and the comparison would fail.
            if (stops.isEmpty() || stops.back() != stop) {
                stops << stop;
            }
        }
        QCOMPARE(stops,
                 (QStringList{"cmdQuit", "counts", "dice", "cmdRoll", "txtDisp", "cmdQuit"}));

        // The walk ended on cmdQuit, so one step back must cross the wrap and land on the last
        // stop before it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtDisp"));
    }

    // The arrows reach every option of a group, in tab order, round from either end; the
    // selection follows only once the group has one, as with Qt's own arrows.
    void arrowsMoveThroughAGroupInTabOrderAndWrap() {
        // One key press: the option that has the focus, the key, and the option that must have the
        // focus afterwards.
        struct Move {
            const char* from;
            Qt::Key key;
            const char* to;
        };
        // Right and Down go forward, Left and Up go back. The rows that start from opt10, opt1,
        // optd100 and optD2 cover the wrap at both ends of both groups.
        const Move moves[] = {
            {"opt5", Qt::Key_Right, "opt6"},     {"opt6", Qt::Key_Left, "opt5"},
            {"opt10", Qt::Key_Right, "opt1"},    {"opt1", Qt::Key_Left, "opt10"},
            {"opt3", Qt::Key_Down, "opt4"},      {"opt3", Qt::Key_Up, "opt2"},
            {"optD10", Qt::Key_Right, "optD12"}, {"optD12", Qt::Key_Left, "optD10"},
            {"optd100", Qt::Key_Right, "optD2"}, {"optD2", Qt::Key_Up, "optd100"},
        };
        // The first pass presses the arrows in a group without a selection, the second after the
        // starting option has been clicked.
        for (const bool chosen : {false, true}) {
            for (const Move& move : moves) {
                // A fresh window for each move: once an exclusive group has a selection it cannot
                // be emptied again, so a shared window would spoil the pass without one.
                RunningWindow running(noDraws);
                auto& from = running.control<QRadioButton>(move.from);
                if (chosen) {
                    running.click(move.from);
                }
                // Focus is set in both passes, so they differ only in whether the starting option
                // is selected.
                from.setFocus(Qt::TabFocusReason);
                QTest::keyClick(&from, move.key);
                const auto& to = running.control<QRadioButton>(move.to);
                const QString at = QString("key %1 from %2, %3")
                                       .arg(move.key, 0, 16)
                                       .arg(move.from, chosen ? "chosen" : "not chosen");
                QVERIFY2(QApplication::focusWidget() == &to, qPrintable(at));
                // Covers both passes in one condition. With a selection, it has moved from the old
                // option to the new one; without, both options stay unselected although the focus
                // has moved.
                QVERIFY2(to.isChecked() == chosen && !from.isChecked(), qPrintable(at));
            }
        }
    }

    // Options exclude each other within a frame but not across frames, and a selected option
    // cannot be switched off by choosing it again.
    void eachFrameIsOneExclusiveGroupThatNeverReturnsToNone() {
        RunningWindow running(noDraws);
        auto checked = [&](const char* name) {
            return running.control<QRadioButton>(name).isChecked();
        };
        running.click("optD6");
        running.click("opt3");
        running.click("opt7");
        // opt7 has replaced opt3, while optD6, clicked before both, is still selected because it
        // belongs to the other frame.
        QVERIFY(checked("opt7") && !checked("opt3") && checked("optD6"));
        running.click("optD20");
        QVERIFY(checked("optD20") && !checked("optD6") && checked("opt7"));
        running.click("optD20");
        QVERIFY(checked("optD20"));
        // The same by keyboard: Space is the other way to press a focused option, and it must not
        // clear the selection either.
        QTest::keyClick(&running.control("optD20"), Qt::Key_Space);
        QVERIFY(checked("optD20"));
    }

    // Changes the palette while the window is open, so this tests that existing widgets follow,
    // not only that new ones start with the right colours.
    void systemColoursFollowAChangeOfScheme() {
        RunningWindow running(noDraws);
        QPalette scheme = QApplication::palette();
        // Each role gets a colour of its own, so a widget that takes its colour from the wrong
        // role fails instead of matching by chance.
        scheme.setColor(QPalette::HighlightedText, QColor(255, 200, 0));
        scheme.setColor(QPalette::Text, QColor(0, 150, 0));
        scheme.setColor(QPalette::Base, QColor(0, 0, 170));
        scheme.setColor(QPalette::ButtonText, QColor(120, 0, 120));
        scheme.setColor(QPalette::Window, QColor(90, 90, 90));
        QApplication::setPalette(scheme);

        // Asks the widget which role it draws with and looks that role up in its own palette, so
        // the test sees the colour in effect without knowing how the widget was set up.
        auto fore = [&](QWidget& widget) {
            return widget.palette().color(widget.foregroundRole());
        };
        auto back = [&](QWidget& widget) {
            return widget.palette().color(widget.backgroundRole());
        };
        QTRY_COMPARE(fore(running.control("lblTitle")),
                     QColor(255, 200, 0)); // delivered as an event
        // The wait above has seen the change reach the title; from here on the colours are
        // compared without waiting.
        QCOMPARE(fore(running.control("fraNumber")), QColor(0, 150, 0));
        QCOMPARE(fore(running.control("txtDisp")), QColor(0, 150, 0));
        QCOMPARE(back(running.control("txtDisp")), QColor(0, 0, 170));
        QCOMPARE(fore(running.control("opt4")), QColor(120, 0, 120));
        // The window's background follows Base, (0, 0, 170), and not the grey given to the Window
        // role.
        QCOMPARE(back(running.window()), QColor(0, 0, 170));
        // Frames and options stay white whatever the scheme says; that is the fixed fill the
        // caption and selector tests measure against.
        QCOMPARE(back(running.control("fraDieType")), QColor(Qt::white));
        QCOMPARE(back(running.control("optD8")), QColor(Qt::white));

        // And the title is drawn in it, straight onto the picture.
        const QImage title = running.control("lblTitle").grab().toImage();
        // Only exact matches count, which are the solid insides of the letters; pixels on their
        // smoothed edges are mixed with the picture. Asking for more than 50 rules out a few stray
        // pixels.
        int gold = 0;
        for (int y = 0; y < title.height(); ++y) {
            for (int x = 0; x < title.width(); ++x) {
                gold += title.pixelColor(x, y) == QColor(255, 200, 0) ? 1 : 0;
            }
        }
        QVERIFY(gold > 50);
    }

    // The title is drawn in the highlighted-text colour where that reads on the picture behind
    // it, 4.5:1 as text must; a scheme's colour that does not (a high-contrast scheme's
    // black, a mid grey) gives way to white on the night sky.
    void titleReadsOnThePictureInEveryScheme_data() {
        // The first column is what the scheme asks for, the second what must appear. They are
        // equal where the colour is kept and differ where white replaces it.
        QTest::addColumn<QColor>("highlightedText");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("standard white") << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("a gold") << QColor(255, 200, 0) << QColor(255, 200, 0);
        QTest::newRow("high contrast black") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("a mid grey") << QColor(0x80, 0x80, 0x80) << QColor(Qt::white);
    }

    // First finds the expected colour in the drawn title, then measures that colour against the
    // part of the picture that lies behind it.
    void titleReadsOnThePictureInEveryScheme() {
        QFETCH(QColor, highlightedText);
        QFETCH(QColor, drawn);
        QPalette scheme = QApplication::style()->standardPalette();
        scheme.setColor(QPalette::HighlightedText, highlightedText);
        // Set before the window exists, so the choice of colour is tested at construction; a
        // change in an open window is covered by systemColoursFollowAChangeOfScheme.
        QApplication::setPalette(scheme);
        RunningWindow running(noDraws);
        QWidget& title = running.control("lblTitle");
        const QImage shown = title.grab().toImage();
        int inDrawnColour = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                inDrawnColour += shown.pixelColor(x, y) == drawn ? 1 : 0;
            }
        }
        QVERIFY2(inDrawnColour > 50, qPrintable(QString::number(inDrawnColour)));
        // Against the picture behind the title, as the artwork has it.
        QImage picture(":/kestrovel/background.jpg");
        // The title's geometry is moved from window to picture coordinates by subtracting the
        // client origin. With an origin of (8, 30), a title at (20, 50) would be cut from the
        // picture at (12, 20).
        const QImage behind = picture.copy(title.geometry().translated(
            -static_cast<runtime::qt::FormWindow&>(running.window()).clientOrigin()));
        double red = 0;
        double green = 0;
        double blue = 0;
        for (int y = 0; y < behind.height(); ++y) {
            for (int x = 0; x < behind.width(); ++x) {
                const QColor pixel = behind.pixelColor(x, y);
                red += pixel.red();
                green += pixel.green();
                blue += pixel.blue();
            }
        }
        // Converting the width first makes the product and the divisions below floating-point, so
        // the channel means are cut to whole numbers only when the colour is made.
        const double count = double(behind.width()) * behind.height();
        const QColor average(int(red / count), int(green / count), int(blue / count));
        // The mean colour stands for the whole area, so a few bright pixels in the picture do not
        // decide the result.
        QVERIFY2(runtime::qt::contrastRatio(drawn, average) >= 4.5, qPrintable(average.name()));
    }

    // Frame captions are drawn in window text and option captions in button text, both on a
    // fixed white fill: under a dark scheme those are light colours, which must not vanish.
    void captionsStayLegibleOnTheirWhiteFill_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("buttonText");
        QTest::addColumn<QColor>("dark"); // window and base
        QTest::addColumn<bool>("schemeColourKept");
        // The last column is true where the scheme's colours are dark enough for white and must be
        // kept, and false where a replacement is expected.
        QTest::newRow("standard") << QColor(Qt::black) << QColor(Qt::black) << QColor(Qt::white)
                                  << true;
        QTest::newRow("KDE Breeze Dark") << QColor(0xfc, 0xfc, 0xfc) << QColor(0xfc, 0xfc, 0xfc)
                                         << QColor(0x2a, 0x2e, 0x32) << false;
        QTest::newRow("Adwaita-dark")
            << QColor(Qt::white) << QColor(0xee, 0xee, 0xec) << QColor(0x35, 0x35, 0x35) << false;
        QTest::newRow("mid grey, 2.8:1 on white")
            << QColor(0x99, 0x99, 0x99) << QColor(0x99, 0x99, 0x99) << QColor(0x44, 0x44, 0x44)
            << false;
        // Shows that a colour is not replaced merely for not being black: by the usual WCAG
        // formula this blue reads about 16:1 on white and the red of the options about 11:1, both
        // far above 4.5.
        QTest::newRow("dark blue, kept")
            << QColor(0, 0, 0x80) << QColor(0x80, 0, 0) << QColor(Qt::white) << true;
    }

    // Draws each caption under the row's scheme, takes the pixel furthest from white as the colour
    // of its ink, and checks that colour's contrast and, where it must be kept, its closeness to
    // the scheme's.
    void captionsStayLegibleOnTheirWhiteFill() {
        QFETCH(QColor, text);
        QFETCH(QColor, buttonText);
        QFETCH(QColor, dark);
        QFETCH(bool, schemeColourKept);
        QPalette scheme = QApplication::palette();
        // Text and WindowText get the same colour, so the expected colour of a frame caption is
        // the same whichever of the two roles it is drawn with.
        scheme.setColor(QPalette::Text, text);
        scheme.setColor(QPalette::WindowText, text);
        scheme.setColor(QPalette::ButtonText, buttonText);
        scheme.setColor(QPalette::Window, dark);
        scheme.setColor(QPalette::Base, dark);
        QApplication::setPalette(scheme);
        RunningWindow running(noDraws);

        // The pixel of a caption that stands out most from the white fill.
        const auto strongest = [](QWidget& widget, const QRect& box) {
            const QImage image = widget.grab(box).toImage();
            // White against white is 1:1, the lowest possible ratio, so any ink replaces it. If no
            // caption is drawn at all, white is returned and fails the 4.5:1 check.
            QColor best(Qt::white);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (runtime::qt::contrastRatio(pixel, Qt::white) >
                        runtime::qt::contrastRatio(best, Qt::white)) {
                        best = pixel;
                    }
                }
            }
            return best;
        };
        // Here scheme is the single colour expected for this widget, not the palette above. A
        // failed check returns from the lambda only: Qt Test records the failure and the loops
        // below go on to the next widget.
        const auto check = [&](QWidget& widget, const QRect& caption, const QColor& scheme) {
            const QColor shown = strongest(widget, caption);
            QVERIFY2(runtime::qt::contrastRatio(shown, Qt::white) >= 4.5,
                     qPrintable(widget.objectName() + " drawn in " + shown.name()));
            // The largest difference in any one channel decides. For black text a strongest pixel
            // of (0x30, 0x30, 0x30) is off by 48 and passes, while (0x50, 0x50, 0x50) is off by 80
            // and fails, although it would still be legible.
            if (schemeColourKept) { // within what anti-aliasing of small text leaves
                const int off = std::max({std::abs(shown.red() - scheme.red()),
                                          std::abs(shown.green() - scheme.green()),
                                          std::abs(shown.blue() - scheme.blue())});
                QVERIFY2(off <= 0x40, qPrintable(widget.objectName() + " drawn in " + shown.name() +
                                                 ", not " + scheme.name()));
            }
        };
        // Frame captions are measured against the row's text colour, option captions further down
        // against its button text, which differs in some rows.
        for (auto* frame : running.window().findChildren<runtime::qt::GroupFrame*>()) {
            check(*frame, frame->captionBox(), text);
        }
        for (auto* option : running.window().findChildren<QRadioButton*>()) {
            QStyleOptionButton style;
            style.initFrom(option);
            check(*option,
                  option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option),
                  buttonText);
        }
    }

    // What is not text but must be seen on the options' white fill (the selector's circle,
    // the dot of a selected option) reads at least 3:1 there in every scheme.
    void selectorsReadOnTheirWhiteFill_data() {
        // The row carries an index and not the Scheme itself, as a column's type must be known to
        // Qt's meta-type system and int already is.
        QTest::addColumn<int>("scheme");
        for (int scheme = 0; scheme < int(std::size(kSchemes)); ++scheme) {
            QTest::newRow(kSchemes[scheme].name) << scheme;
        }
    }

    // Measures the circle of an unselected option against the white fill, then the centre of the
    // same option once it is selected.
    void selectorsReadOnTheirWhiteFill() {
        QFETCH(int, scheme);
        applyScheme(kSchemes[scheme]);
        RunningWindow running(noDraws);

        const QColor fill(Qt::white);
        // Grabs only the rectangle in which the style draws the selector, so the caption's ink
        // cannot be mistaken for the circle.
        const auto selector = [&](const char* name) {
            auto& option = running.control<QRadioButton>(name);
            QStyleOptionButton style;
            style.initFrom(&option);
            return option
                .grab(option.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style,
                                                     &option))
                .toImage();
        };
        // The pixel that stands out most from the fill.
        const auto strongest = [&](const QImage& shown) {
            // 1.0 is the ratio of a colour with itself, so a selector that is not drawn at all
            // gives 1.0 and fails the 3:1 check.
            double best = 1.0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    best = std::max(best, runtime::qt::contrastRatio(shown.pixelColor(x, y), fill));
                }
            }
            return best;
        };

        // Given an option neither selected nor focused,
        const QImage unselected = selector("opt3");
        QVERIFY2(strongest(unselected) >= 3.0,
                 qPrintable(QString("the circle reads %1:1").arg(strongest(unselected))));

        // the dot of a selected one stands out from an unselected circle.
        running.click("opt3");
        // The same rectangle as before the click, so a position in one image is the same place in
        // the other.
        const QImage selected = selector("opt3");
        // The dot sits in the middle of the selector, where an unselected one shows only the
        // inside of its circle.
        const QPoint dot(selected.width() / 2, selected.height() / 2);
        // The same point is compared before and after selection. A selector whose middle looks
        // alike in both states gives 1:1 and fails, however dark it is.
        const double dotContrast =
            runtime::qt::contrastRatio(selected.pixelColor(dot), unselected.pixelColor(dot));
        QVERIFY2(dotContrast >= 3.0, qPrintable(QString("the dot reads %1:1").arg(dotContrast)));
    }

    // The focus cue of a button and of an option, in every scheme: each pixel it changes
    // changes by 3:1 or more, and reads 3:1 or more against what lies beside it.
    void focusCueIsSeenBesideItAndAsAChange_data() {
        // Two buttons and one option from each frame, each under every entry of kSchemes: 4
        // controls and 5 schemes give 20 rows.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("scheme");
        for (const char* control : {"cmdQuit", "cmdRoll", "opt4", "optd100"}) {
            for (int scheme = 0; scheme < int(std::size(kSchemes)); ++scheme) {
                QTest::addRow("%s, %s", control, kSchemes[scheme].name) << control << scheme;
            }
        }
    }

    // Grabs the control without and with the focus and takes every pixel that differs between the
    // two images as part of the cue.
    void focusCueIsSeenBesideItAndAsAChange() {
        QFETCH(QString, control);
        QFETCH(int, scheme);
        applyScheme(kSchemes[scheme]);
        RunningWindow running(noDraws);
        QWidget& focusable = running.control(qPrintable(control));
        // The window opens with the focus on cmdQuit, so it is moved to the text box first;
        // otherwise the first image of cmdQuit would already show the cue.
        running.control("txtDisp").setFocus(Qt::TabFocusReason);
        const QImage unfocused = focusable.grab().toImage();
        // The Tab reason makes this count as keyboard navigation, for which some styles draw a
        // focus frame that they leave out after a mouse click.
        focusable.setFocus(Qt::TabFocusReason);
        const QImage focused = focusable.grab().toImage();
        // The bounds are tested first, so the lambda may also be asked about positions outside the
        // image, for which the answer is false.
        const auto cue = [&](int x, int y) {
            return focused.rect().contains(x, y) && focused.pixel(x, y) != unfocused.pixel(x, y);
        };
        // Counted because a control that showed no cue would pass every check in the loop. The
        // minimum is the outline of one character cell: with a line height of 16 and a digit width
        // of 8 it is 2 * (16 + 8) = 48 pixels.
        int cuePixels = 0;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                if (!cue(x, y)) {
                    continue;
                }
                ++cuePixels;
                const QColor shown = focused.pixelColor(x, y);
                const double change = runtime::qt::contrastRatio(shown, unfocused.pixelColor(x, y));
                QVERIFY2(
                    change >= 3.0,
                    qPrintable(QString("a change of %1:1 at %2,%3").arg(change).arg(x).arg(y)));
                // Looks at the four direct neighbours and skips those that belong to the cue or
                // lie outside the control. In a line three pixels thick only the two outer rows
                // are measured against their surroundings; the middle one has cue on both sides.
                for (const QPoint& beside :
                     {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)}) {
                    if (focused.rect().contains(beside) && !cue(beside.x(), beside.y())) {
                        const double against =
                            runtime::qt::contrastRatio(shown, focused.pixelColor(beside));
                        QVERIFY2(
                            against >= 3.0,
                            qPrintable(QString("%1:1 beside %2,%3").arg(against).arg(x).arg(y)));
                    }
                }
            }
        }
        // A frame around the caption, not a pixel or two.
        QVERIFY2(cuePixels >= 2 * (focusable.fontMetrics().height() +
                                   focusable.fontMetrics().horizontalAdvance(u'0')),
                 qPrintable(QString("%1 pixels changed").arg(cuePixels)));
    }

    // The focus given at opening must be visible at once, not only after the first Tab. The same
    // button is grabbed before and after it loses the focus, and the two images must differ.
    void focusedQuitShowsItsFocusFrameBeforeAnyKey() {
        RunningWindow running(noDraws);
        auto& quit = running.control("cmdQuit");
        QCOMPARE(QApplication::focusWidget(), &quit);
        const QImage focused = quit.grab().toImage();
        running.control("cmdRoll").setFocus(Qt::OtherFocusReason);
        QVERIFY(quit.grab().toImage() != focused);
    }

    // A description the runtime cannot build is a clear error, not a crash or a half window.
    void faultyDescriptionsRaiseTheRuntimeError() {
        using runtime::Colour;
        using runtime::ErrorNumber;
        // A working record from the real description; each faulty one is a copy with a single
        // field changed, so the error can only come from that field.
        const runtime::WindowRecord good = program::frmDice.window;
        runtime::WindowRecord noPicture = good;
        noPicture.picture = ":/kestrovel/missing.jpg";
        runtime::WindowRecord noIcon = good;
        noIcon.icon = ":/kestrovel/missing.png";
        runtime::WindowRecord iconNotAPng = good;
        // Points to a resource that exists but holds the background picture, so this tests the
        // icon's format and not its absence.
        iconNotAPng.icon = good.picture;
        runtime::WindowRecord missingIconSize = good;
        missingIconSize.iconSizes = ":/kestrovel/missing-icons";
        // Complete except for its container, which names no frame in the description.
        const ControlRecord orphan[] = {
            {"optX", ControlKind::optionButton, "fraNowhere", "x", 0, 0, 15, 15, 0}};
        const ControlRecord unknownColour[] = {
            {"lblX", ControlKind::label, "frmDice", "x", 0, 0, 15, 15, 0, Colour::system(99)}};
        const struct {
            const char* name;
            runtime::WindowDescription description;
            ErrorNumber error;
        } cases[] = {
            {"missing picture", {noPicture, {}}, ErrorNumber::resourceUnusable},
            {"missing icon", {noIcon, {}}, ErrorNumber::resourceUnusable},
            {"icon that is no PNG", {iconNotAPng, {}}, ErrorNumber::resourceUnusable},
            {"missing icon sizes", {missingIconSize, {}}, ErrorNumber::resourceUnusable},
            {"container that is not a frame", {good, orphan}, ErrorNumber::badDescription},
            {"unknown system colour", {good, unknownColour}, ErrorNumber::badDescription},
        };
        for (const auto& c : cases) {
            // No window has to be shown for these cases: the build itself is called, and the error
            // it raises is caught and handed back.
            const auto error = raisedError(
                [&] { runtime::qt::buildWindow(c.description, runtime::qt::kOtherDesktop); });
            // The first half fails when nothing was raised and keeps number() from being called on
            // an empty result; the second asks for the expected error and not just any.
            QVERIFY2(error && error->number() == c.error, c.name);
        }
    }

    // Run plainly and on screens scaled by 1.25, 1.5 and 2 (QT_SCALE_FACTOR, from CTest): the
    // four sides of each frame are lines of one width, in device pixels.
    void eachFramesSidesAreOneWidth() {
        RunningWindow running(noDraws);
        for (const char* name : {"fraNumber", "fraDieType"}) {
            const QImage frame = running.control(name).grab().toImage();
            // Splits the frame's picture into line and fill at half brightness, so the exact
            // colour of the line does not matter.
            const auto dark = [&](int x, int y) { return qGray(frame.pixel(x, y)) < 128; };
            // The run of dark pixels from an edge inwards, across the middle of that side.
            const auto run = [&](QPoint from, QPoint step) {
                int length = 0;
                // Stops at the first light pixel or at the image's border. A start that is outside
                // or light gives 0, which fails the comparison below.
                for (QPoint at = from; frame.rect().contains(at) && dark(at.x(), at.y());
                     at += step) {
                    ++length;
                }
                return length;
            };
            const int w = frame.width();
            const int h = frame.height();
            int topLine = 0; // the top side lies at the caption's middle, beyond the caption
            // Searches downwards 8 pixels from the right edge, a column the caption does not
            // reach. If no line is found, topLine ends at h and the run from there is 0.
            while (topLine < h && !dark(w - 8, topLine)) {
                ++topLine;
            }
            // Left and right are measured at three quarters of the height, the bottom in the
            // middle of the width, and the top in the column searched above. Each run starts at
            // the outer edge of its line and steps inwards.
            const int sides[] = {run({0, h * 3 / 4}, {1, 0}), run({w - 1, h * 3 / 4}, {-1, 0}),
                                 run({w / 2, h - 1}, {0, -1}), run({w - 8, topLine}, {0, 1})};
            // The expected width is the scale rounded down, and at least 1: scales of 1, 1.25 and
            // 1.5 give one device pixel and 2 gives two.
            const int expected = std::max(1, static_cast<int>(frame.devicePixelRatioF()));
            for (const int side : sides) {
                QVERIFY2(side == expected, qPrintable(QStringLiteral("%1: sides %2 %3 %4 %5")
                                                          .arg(name)
                                                          .arg(sides[0])
                                                          .arg(sides[1])
                                                          .arg(sides[2])
                                                          .arg(sides[3])));
            }
        }
    }

    // Run once plainly and once on a screen scaled by 2 (QT_SCALE_FACTOR=2, from CTest): the
    // picture is then the one drawn at twice the size, pixel for pixel, not the 1x one
    // scaled up, and it covers the same part of the window.
    void pictureCoversTheClientAreaAtItsNaturalSize() {
        RunningWindow running(noDraws);
        const QImage shown = running.window().grab().toImage();
        // Used below as a whole number, both to choose the picture and to turn logical positions
        // into device pixels.
        const auto scale = static_cast<int>(running.window().devicePixelRatioF());
        QVERIFY(scale == 1 || scale == 2);
        QImage picture(scale == 1 ? QStringLiteral(":/kestrovel/background.jpg")
                                  : QStringLiteral(":/kestrovel/background@2x.jpg"));
        // QImage reports a resource it cannot load only by being null, so this is checked before
        // any pixel is read.
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(),
                 QImage(QStringLiteral(":/kestrovel/background.jpg")).size() * scale);
        // grab() returns device pixels, so at scale 2 the image is twice the window's logical size
        // each way.
        QCOMPARE(shown.size(), running.window().size() * scale);
        // Corners of the client area away from every control and the title, and the pixels
        // around them in each direction: a scaled-up picture differs there.
        const int right = running.window().width() - 1;
        // The last pixel inside the window: for a window of 466 by 478 these are 465 and 477.
        const int bottom = running.window().height() - 1;
        for (const QPoint logical :
             {QPoint(0, 0), QPoint(right, 70), QPoint(3, 300), QPoint(right, 350),
              QPoint(0, bottom), QPoint(right, bottom)}) {
            // Visits every device pixel of one logical pixel. At scale 2 the point (465, 70)
            // covers the columns 930 and 931 in the rows 140 and 141.
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    const QPoint at = logical * scale + QPoint(dx, dy);
                    // Exact equality, with no tolerance: any resampling or shift of the picture
                    // would change the values.
                    QCOMPARE(shown.pixelColor(at), picture.pixelColor(at));
                }
            }
        }
    }
};

} // namespace kestrovel::testing

// Names the class by its full path, since the macro stands outside the namespace. The include that
// follows must stay in this file: a Q_OBJECT class defined in a .cpp file needs its moc output
// compiled together with it.
KESTROVEL_QTEST_MAIN(kestrovel::testing::WindowLayoutTest)
#include "window_layout_test.moc"
