// What a screen reader is told of the real window on the offscreen platform: the display
// box read whole, each new line announced where the focus is, the box selected only after
// it has the focus.

#include "runtime/qt/accessibility/announcement.h"
#include "support/qt_test_main.h"
#include "support/running_window.h"
#include "support/scripted_draws.h"

#include <QAccessible>
#include <QAccessibleTextInterface>

namespace kestrovel::testing {
namespace {

// The search goes through all descendants and tells the announcement by its C++ type, so it needs
// no object name. qFatal ends the process, which is why no return follows it.
runtime::qt::Announcement& announcementOf(QWidget& window) {
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (auto* announcement = dynamic_cast<runtime::qt::Announcement*>(child)) {
            return *announcement;
        }
    }
    qFatal("the window has no announcement");
}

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
        // An empty box has an empty run. Starting both ends at -1 shows that the call itself set
        // them to 0.
        text->attributes(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 0));

        running.click("opt3");
        running.click("optD6");
        running.click("cmdRoll");
        // On a six-sided die 0.25 gives floor(1.5) + 1 = 2, 0.0 gives 1 and 0.75 gives floor(4.5)
        // + 1 = 5.
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("2 : 1 : 5"));
        // The line has 9 characters, so offset 9 is the place after the last one; it must report
        // the same run as the offsets inside.
        for (const int offset : {0, 4, 8, 9}) {
            text->attributes(offset, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(0, 9));
        }
    }

    void eachNewLineIsAnnouncedAsANotificationThatShowsAnew() {
        ScriptedDraws draws({0.25f, 0.75f});
        RunningWindow running(draws);
        runtime::qt::Announcement& announcement = announcementOf(running.window());
        QCOMPARE(QAccessible::queryAccessibleInterface(&announcement)->role(),
                 QAccessible::Notification);
        QVERIFY(!announcement.isVisible());

        running.click("opt1");
        running.click("optD4");
        QList<bool> shownAgain;
        for (const char* line : {"2", "4"}) {
            // Hidden before each roll, the announcement can only be visible afterwards if that
            // roll showed it again.
            announcement.hide();
            running.click("cmdRoll");
            QCOMPARE(announcement.accessibleName(), QString::fromLatin1(line));
            shownAgain << announcement.isVisible();
        }
        QCOMPARE(shownAgain, QList<bool>({true, true}));
        // It draws nothing over the picture and takes no click or focus.
        QCOMPARE(announcement.size(), QSize(1, 1));
        QCOMPARE(announcement.focusPolicy(), Qt::NoFocus);
        QVERIFY(announcement.testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void tabSelectsTheBoxsTextOnlyAfterItHasTheFocus() {
        ScriptedDraws draws({0.5f});
        RunningWindow running(draws);
        running.click("opt1");
        running.click("optD6");
        running.click("cmdRoll");
        auto& box = running.control<QLineEdit>("txtDisp");

        box.setFocus(Qt::TabFocusReason);
        QVERIFY(box.hasFocus());
        // The selection must not be there yet when the focus arrives; QTRY_COMPARE then runs the
        // event loop until it comes.
        QVERIFY(!box.hasSelectedText());
        QTRY_COMPARE(box.selectedText(), QStringLiteral("4"));

        // The box has to lose the focus first, or the second setFocus would change nothing.
        running.control("cmdQuit").setFocus(Qt::TabFocusReason);
        box.setFocus(Qt::MouseFocusReason);
        // Lets a selection that was put off happen now, so that the check below does not pass
        // merely by being early.
        QCoreApplication::processEvents();
        QVERIFY(!box.hasSelectedText());
    }
};

} // namespace kestrovel::testing

KESTROVEL_QTEST_MAIN(kestrovel::testing::AccessibilityTest)
#include "accessibility_test.moc"
