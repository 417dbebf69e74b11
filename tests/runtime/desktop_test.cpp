// Which desktop the session names, and what the window's frame and the display server become
// there: every row from the arguments alone, whatever desktop the suite itself runs on.

#include "runtime/qt/desktop/desktops.h"
#include "runtime/qt/desktop/environment.h"
#include "runtime/qt/desktop/window_frame.h"

#include <QTest>

#include <string>

namespace kestrovel::testing {

// The three outcomes frameOf reduces a window's flags and taskbar setting to, so that a table row
// can name its frame in one word.
enum class Frame { utilityOffTaskbar, normalOffTaskbar, normal };

} // namespace kestrovel::testing

// Both enums travel through QTest's data tables as metatypes. The macro specialises a Qt template,
// so it has to stand at global scope, which is why the namespace closes above and opens again
// below.
Q_DECLARE_METATYPE(kestrovel::testing::Frame)
Q_DECLARE_METATYPE(kestrovel::runtime::qt::Framer)

namespace kestrovel::testing {
namespace {

using runtime::qt::Desktop;
using runtime::qt::Framer;
using runtime::qt::Session;
using runtime::qt::WindowFrame;

// The program's window: a fixed tool window with no taskbar button.
WindowFrame programsFrame(const Desktop& desktop, Framer framer) {
    // The false says that the description gives the window no taskbar button; the last check of
    // the frame test passes true for the opposite case.
    return runtime::qt::windowFrame(false, desktop, framer);
}

// Qt::Tool is several bits, some shared with Qt::Dialog, and testFlag asks for all of them, so a
// plain dialog is not taken for a utility window. The tool flag is tested first: skipTaskbar
// decides only between the two normal frames.
Frame frameOf(const WindowFrame& frame) {
    if (frame.flags.testFlag(Qt::Tool)) {
        return Frame::utilityOffTaskbar;
    }
    return frame.skipTaskbar ? Frame::normalOffTaskbar : Frame::normal;
}

// The scale and nativeWindowsHosted keep Session's own defaults, so in the table below only the
// desktop's name varies.
constexpr Session kWaylandWithXWayland{.wayland = true, .xDisplay = true, .platformChosen = false};

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The name is a colon-separated list, as XDG_CURRENT_DESKTOP holds it. A desktop with no
    // special entry gets the same result as an empty name: a utility window, and no XWayland.
    void eachDesktopGetsItsFrameAndDisplayServer_data() {
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<Frame>("frame");
        QTest::addColumn<bool>("throughXWayland");
        QTest::newRow("none") << "" << Frame::utilityOffTaskbar << false;
        QTest::newRow("GNOME") << "GNOME" << Frame::normal << true;
        QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME" << Frame::normal << true;
        QTest::newRow("GNOME Classic") << "GNOME-Classic:GNOME" << Frame::normal << true;
        QTest::newRow("bare mutter") << "mutter" << Frame::normal << true;
        QTest::newRow("KDE") << "KDE" << Frame::normalOffTaskbar << true;
        QTest::newRow("lower case") << "kde" << Frame::normalOffTaskbar << true;
        // The first entry matches nothing known, so the search has to go on to the second.
        QTest::newRow("known name second") << "X-Budgie:GNOME" << Frame::normal << true;
        QTest::newRow("Xfce") << "XFCE" << Frame::utilityOffTaskbar << false;
        QTest::newRow("Cinnamon") << "X-Cinnamon" << Frame::utilityOffTaskbar << false;
        // Entries match whole: KDE and GNOME both occur here as substrings, yet the result is that
        // of an unknown desktop.
        QTest::newRow("a name within a name")
            << "KDEish:GNOMEish" << Frame::utilityOffTaskbar << false;
        // Splits into "", "", "KDE" and "": empty entries neither match nor end the search.
        QTest::newRow("empty entries") << "::KDE:" << Frame::normalOffTaskbar << true;
    }
    void eachDesktopGetsItsFrameAndDisplayServer() {
        QFETCH(QString, currentDesktop);
        QFETCH(Frame, frame);
        QFETCH(bool, throughXWayland);
        const Desktop& desktop = runtime::qt::desktopNamed(currentDesktop.toStdString());
        QCOMPARE(frameOf(programsFrame(desktop, Framer::windowManager)), frame);
        QCOMPARE(runtime::qt::runsThroughXWayland(desktop, kWaylandWithXWayland), throughXWayland);
    }

    // Through X11, the window manager's frame with a close button only; as a native Wayland
    // client, the compositor's where it frames windows, else the program's own, and any size
    // the compositor gives; and a window the description puts on the taskbar stays there.
    void theFrameOffersCloseOnlyWhoeverDrawsIt_data() {
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<Framer>("framer");
        QTest::addColumn<bool>("ownTitleBar");
        QTest::addColumn<bool>("takesCompositorsSize");
        QTest::newRow("openbox") << "" << Framer::windowManager << false << false;
        QTest::newRow("weston") << "" << Framer::none << true << true;
        QTest::newRow("sway") << "sway" << Framer::waylandCompositor << false << true;
        QTest::newRow("KDE through XWayland") << "KDE" << Framer::windowManager << false << false;
        // Differs from the row above only in the framer, which alone turns takesCompositorsSize
        // from false to true.
        QTest::newRow("KDE, scaled") << "KDE" << Framer::waylandCompositor << false << true;
        QTest::newRow("GNOME, scaled") << "GNOME" << Framer::none << true << true;
    }
    void theFrameOffersCloseOnlyWhoeverDrawsIt() {
        QFETCH(QString, currentDesktop);
        QFETCH(Framer, framer);
        QFETCH(bool, ownTitleBar);
        QFETCH(bool, takesCompositorsSize);
        const Desktop& desktop = runtime::qt::desktopNamed(currentDesktop.toStdString());
        const WindowFrame frame = programsFrame(desktop, framer);
        QCOMPARE(frame.ownTitleBar, ownTitleBar);
        QCOMPARE(frame.takesCompositorsSize, takesCompositorsSize);
        // The two go together: a window with its own title bar must be frameless or it would show
        // two, and one without it must leave the outer frame on.
        QCOMPARE(frame.flags.testFlag(Qt::FramelessWindowHint), ownTitleBar);
        if (!ownTitleBar) {
            QVERIFY(frame.flags.testFlag(Qt::WindowCloseButtonHint));
        }
        // testAnyFlags is true if either hint is set, so one stray button is enough to fail.
        QVERIFY(
            !frame.flags.testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        QVERIFY(!runtime::qt::windowFrame(true, desktop, framer).skipTaskbar);
    }

    // XWayland would have the compositor scale the window up, blurred, at any scale above 1;
    // but a compositor that cannot show a native window gets the blurred one, not a crash.
    void xWaylandOnlyInAWaylandSessionWithAnXServerNoChoiceMadeAndNoScaling_data() {
        // Each row after the first changes one condition of it, and the last changes two, so a
        // wrong result points at the condition that was missed.
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("xDisplay");
        QTest::addColumn<bool>("platformChosen");
        QTest::addColumn<double>("outputScale");
        QTest::addColumn<bool>("nativeWindowsHosted");
        QTest::addColumn<bool>("throughXWayland");
        QTest::newRow("Wayland, XWayland there") << true << true << false << 1.0 << true << true;
        QTest::newRow("an X11 session") << false << true << false << 1.0 << true << false;
        QTest::newRow("no XWayland") << true << false << false << 1.0 << true << false;
        QTest::newRow("the user chose") << true << true << true << 1.0 << true << false;
        // A fractional scale counts as scaling: cut down to a whole number it would read as 1 and
        // give true.
        QTest::newRow("scaled by 1.25") << true << true << false << 1.25 << true << false;
        QTest::newRow("scaled by 2") << true << true << false << 2.0 << true << false;
        // The row above with nativeWindowsHosted turned off, which flips the answer back to
        // XWayland despite the scale.
        QTest::newRow("scaled, no native window possible")
            << true << true << false << 2.0 << false << true;
    }
    void xWaylandOnlyInAWaylandSessionWithAnXServerNoChoiceMadeAndNoScaling() {
        QFETCH(bool, wayland);
        QFETCH(bool, xDisplay);
        QFETCH(bool, platformChosen);
        QFETCH(double, outputScale);
        QFETCH(bool, nativeWindowsHosted);
        QFETCH(bool, throughXWayland);
        const Session session{.wayland = wayland,
                              .xDisplay = xDisplay,
                              .platformChosen = platformChosen,
                              .outputScale = outputScale,
                              .nativeWindowsHosted = nativeWindowsHosted};
        // GNOME goes through XWayland when the session allows it, so a false here comes from the
        // session. An unnamed desktop would give false in every row and prove nothing.
        QCOMPARE(runtime::qt::runsThroughXWayland(runtime::qt::desktopNamed("GNOME"), session),
                 throughXWayland);
    }

    // The step that reads the environment: GNOME's Wayland session as it sets it.
    void preparingTheEnvironmentReadsTheSessionsVariables() {
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        qputenv("XDG_SESSION_TYPE", "wayland");
        qputenv("DISPLAY", ":9");
        // Cleared first, since a platform inherited from the shell that runs the suite would count
        // as the user's choice and xcb would not be set.
        qunsetenv("QT_QPA_PLATFORM");
        qunsetenv("QT_WAYLAND_DECORATION");
        runtime::qt::prepareDesktopEnvironment(runtime::qt::currentDesktop());
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));

        // The same session with the platform already chosen: the call must leave the value as it
        // is. It is set anew because the first call left xcb there.
        qputenv("QT_QPA_PLATFORM", "wayland");
        runtime::qt::prepareDesktopEnvironment(runtime::qt::currentDesktop());
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
    }
};

} // namespace kestrovel::testing

// Starts a QCoreApplication, which loads no platform plugin, so the suite needs no display and the
// changes to QT_QPA_PLATFORM do not affect the running test.
QTEST_GUILESS_MAIN(kestrovel::testing::DesktopTest)
#include "desktop_test.moc"
