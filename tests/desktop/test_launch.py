"""The real program launched plainly, as a user launches it from a menu, under three X window
managers and under a Wayland compositor. Nothing activates or focuses its window from
outside: keys go wherever the desktop has put the focus."""

import os
import re
import tempfile
import time
import unittest

from PIL import Image

import accessible
from desktop_sessions import (MutterWaylandSession, WaylandSession, XSession, find_picture,
                              wait_until)
from session_test import SessionTest

PICTURE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "background.jpg")
LINE = r"^\d{1,3}( : \d{1,3}){9}$"


def assertNormalWindow(test, desktop, window, skips_taskbar):
    """A normal window (which window switchers list), off the taskbar as asked, whose frame
    offers no minimise or maximise."""
    test.assertIn("_NET_WM_WINDOW_TYPE_NORMAL",
                  desktop.window_property(window, "_NET_WM_WINDOW_TYPE"))
    test.assertEqual("_NET_WM_STATE_SKIP_TASKBAR" in
                     desktop.window_property(window, "_NET_WM_STATE"), skips_taskbar)
    test.assertEqual(desktop.motif_functions(window) & (0x08 | 0x10), 0,
                     "no minimise or maximise")


class LaunchUnderX:
    """The launch checks, for a window manager named by MANAGER."""

    MANAGER = None

    @classmethod
    def make_session(cls):
        return XSession(cls.MANAGER)

    def setUp(self):
        self.launch()
        self.window = self.desktop.wait_for_window("Kestrovel")[0]

    def assertFocusedWithinASecond(self):
        wait_until(lambda: self.desktop.focused_window() == self.window, timeout=1.0)

    def press_space(self):
        # A key as the user types it: to whatever has the focus.
        self.desktop.run("xdotool", "key", "space")

    def window_state(self):
        state = self.desktop.run("xprop", "-id", str(self.window), "WM_STATE").stdout
        mapped = "IsViewable" in self.desktop.run("xwininfo", "-id", str(self.window)).stdout
        return re.search(r"window state: (\w+)", state).group(1), mapped

    def test_has_the_focus_at_once_and_space_quits(self):
        self.assertFocusedWithinASecond()
        self.press_space()
        self.assertEndsWith(0)

    def test_a_minimise_request_leaves_it_shown_and_usable(self):
        self.assertFocusedWithinASecond()
        # What a title-bar button or a shortcut makes the manager do: iconify the window.
        self.desktop.run("xdotool", "windowminimize", str(self.window))
        time.sleep(0.5)
        wait_until(lambda: self.window_state() == ("Normal", True), timeout=5.0)
        self.assertFocusedWithinASecond()
        self.press_space()
        self.assertEndsWith(0)

    def test_closing_it_through_the_manager_ends_it_normally(self):
        self.desktop.run("wmctrl", "-i", "-c", hex(self.window))
        self.assertEndsWith(0)


class ReachableUnderX(LaunchUnderX):
    """On a desktop whose window switcher is the way back to a covered window: a normal
    window, off the taskbar only where there is one (SKIPS_TASKBAR)."""

    SKIPS_TASKBAR = None

    def test_a_normal_window_off_the_taskbar_only_where_there_is_one(self):
        assertNormalWindow(self, self.desktop, self.window, skips_taskbar=self.SKIPS_TASKBAR)

    def switch_windows(self):
        """The desktop's window switcher, as a user's Alt+Tab runs it: Alt held while Tab is
        pressed, and let go once the switcher has taken the keyboard."""
        self.desktop.run("xdotool", "keydown", "alt", "key", "Tab")
        time.sleep(0.3)
        self.desktop.run("xdotool", "keyup", "alt")

    def test_a_covered_window_comes_back_through_the_window_switcher(self):
        self.assertFocusedWithinASecond()
        # Another program's window over the whole screen takes the focus.
        cover = self.desktop.spawn(["xmessage", "-geometry", "1000x740+0+0", "covering"])
        self.addCleanup(cover.kill)
        self.desktop.wait_for_window("xmessage")
        wait_until(lambda: self.desktop.focused_window() not in (None, self.window))
        self.switch_windows()
        wait_until(lambda: self.desktop.focused_window() == self.window, timeout=5.0)
        self.press_space()
        self.assertEndsWith(0)


class OpenboxLaunchTest(LaunchUnderX, SessionTest):
    MANAGER = "openbox"


class MetacityLaunchTest(LaunchUnderX, SessionTest):
    MANAGER = "metacity"


class Xfwm4LaunchTest(LaunchUnderX, SessionTest):
    MANAGER = "xfwm4"


class MutterLaunchTest(ReachableUnderX, SessionTest):
    MANAGER = "mutter"
    SKIPS_TASKBAR = False  # GNOME has no taskbar


class KWinLaunchTest(ReachableUnderX, SessionTest):
    MANAGER = "kwin"
    SKIPS_TASKBAR = True

    def switch_windows(self):
        # Alt+Tab as KWin's shortcut service runs it: in this headless session it does not
        # see xdotool's key, so the shortcut is invoked over D-Bus, as a shortcut key does.
        self.desktop.run("dbus-send", "--session", "--print-reply",
                         "--dest=org.kde.kglobalaccel", "/component/kwin",
                         "org.kde.kglobalaccel.Component.invokeShortcut",
                         "string:Walk Through Windows")


class GnomeWaylandLaunchTest(SessionTest):
    """GNOME's default session: mutter on Wayland, with XWayland. The program runs through
    XWayland, where mutter draws the frame the window asks for (title and close only), and
    it is a normal window there, so the overview and Alt+Tab list it."""

    @classmethod
    def make_session(cls):
        return MutterWaylandSession()

    def setUp(self):
        self.launch()
        # Found among XWayland's X clients: not a native Wayland window.
        self.window = self.desktop.wait_for_window("Kestrovel")[0]

    def test_a_normal_window_with_a_close_button_only_that_has_the_focus(self):
        assertNormalWindow(self, self.desktop, self.window, skips_taskbar=False)
        wait_until(lambda: self.desktop.focused_window() == self.window, timeout=2.0)
        self.desktop.run("xdotool", "key", "space", env=self.desktop.host_env)
        self.assertEndsWith(0)

    def test_closing_it_ends_it_normally(self):
        self.desktop.run("wmctrl", "-i", "-c", hex(self.window))
        self.assertEndsWith(0)


class WaylandLaunchTest(SessionTest):
    """Under weston, a native Wayland client: Qt draws the title bar itself."""

    # Qt's close button, from the client area's top-left corner, in pixels.
    CLOSE_BUTTON = (452, -14)

    @classmethod
    def make_session(cls):
        return WaylandSession()

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        accessible.listen(cls.desktop)
        cls.picture = Image.open(PICTURE).convert("RGB")

    def setUp(self):
        self.launch()
        self.origin = self.wait_for_window()

    def wait_for_window(self):
        """The client area's top-left corner on the screen, once the window shows."""
        def shown():
            with tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "screen.png")
                self.desktop.screenshot(path)
                return find_picture(Image.open(path).convert("RGB"), self.picture)

        return wait_until(shown, timeout=15.0, interval=0.2)

    def click(self, button):
        self.desktop.click(self.origin[0] + button[0], self.origin[1] + button[1])

    def test_has_the_focus_at_once_and_space_quits(self):
        time.sleep(1.0)  # no later than a second after the window shows
        self.desktop.keys("space")
        self.assertEndsWith(0)

    def test_roll_writes_a_valid_line(self):
        _, controls = accessible.program_window()
        accessible.do_action(controls["10"], "Toggle")
        accessible.do_action(controls["d100"], "Toggle")
        accessible.do_action(controls["Roll"], "Press")
        line = wait_until(lambda: accessible.text_of(controls["Result"]))
        self.assertRegex(line, LINE)

    def test_closing_it_from_the_title_bar_ends_it_normally(self):
        self.click(self.CLOSE_BUTTON)
        self.assertEndsWith(0)


if __name__ == "__main__":
    unittest.main()
