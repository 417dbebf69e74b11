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
from desktop_sessions import WaylandSession, XSession, find_picture, wait_until
from session_test import SessionTest

PICTURE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "background.jpg")
LINE = r"^\d{1,3}( : \d{1,3}){9}$"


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


class OpenboxLaunchTest(LaunchUnderX, SessionTest):
    MANAGER = "openbox"


class MetacityLaunchTest(LaunchUnderX, SessionTest):
    MANAGER = "metacity"


class Xfwm4LaunchTest(LaunchUnderX, SessionTest):
    MANAGER = "xfwm4"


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
