"""The real program launched plainly, as a user launches it from a menu, on every desktop of
the desktops' list (tools/desktop/desktops.py): one test class each, named as the desktop is,
with the checks its family calls for. Nothing activates or focuses the window from outside:
keys go wherever the desktop has put the focus."""

import re
import time
import unittest

import accessible
from desktop.base import wait_until
from desktop.desktops import DESKTOPS
from program_window import (TEN_FACES_OF_A_D100, client_size, display_text, find_picture,
                            picture, roll_ten_d100, selector, wait_until_shown)
from session_test import SessionTest


def buttons_in(strip):
    """How many buttons a strip across a title bar's right end shows: runs of columns with a
    dark glyph pixel."""
    dark = [any(min(strip.getpixel((column, row))) < 140 for row in range(strip.height))
            for column in range(strip.width)]
    return sum(1 for column in range(strip.width)
               if dark[column] and not (column > 0 and dark[column - 1]))


class LaunchUnderX:
    """The launch checks on an X display: a window manager's, or XWayland's."""

    def setUp(self):
        self.launch()
        self.window = self.desktop.wait_for_window("Kestrovel")[0]

    def assertFocusedWithinASecond(self):
        wait_until(lambda: self.desktop.focused_window() == self.window, timeout=1.0)

    def window_state(self):
        state = self.desktop.run("xprop", "-id", str(self.window), "WM_STATE").stdout
        return (re.search(r"window state: (\w+)", state).group(1),
                self.desktop.is_viewable(self.window))

    def test_has_the_focus_at_once_and_space_quits(self):
        self.assertFocusedWithinASecond()
        self.desktop.keys("space")
        self.assertEndsWith(0)

    def test_roll_by_clicks_writes_a_valid_line(self):
        origin = wait_until_shown(self.desktop, self.window)
        roll_ten_d100(self.desktop, origin)
        self.assertRegex(display_text(self.desktop, origin), TEN_FACES_OF_A_D100)

    def test_a_minimise_request_leaves_it_shown_and_usable(self):
        self.assertFocusedWithinASecond()
        # What a title-bar button or a shortcut makes the manager do: iconify the window.
        self.desktop.run("xdotool", "windowminimize", str(self.window))
        time.sleep(0.5)
        wait_until(lambda: self.window_state() == ("Normal", True), timeout=5.0)
        self.assertFocusedWithinASecond()
        self.desktop.keys("space")
        self.assertEndsWith(0)

    def test_closing_it_through_the_manager_ends_it_normally(self):
        self.desktop.run("wmctrl", "-i", "-c", hex(self.window))
        self.assertEndsWith(0)


class ReachableUnderX(LaunchUnderX):
    """On a desktop whose window switcher is the way back to a covered window: a normal
    window, off the taskbar only where there is one (SKIPS_TASKBAR), whose frame offers no
    minimise or maximise."""

    SKIPS_TASKBAR = None

    def test_a_normal_window_off_the_taskbar_only_where_there_is_one(self):
        property = self.desktop.window_property
        self.assertIn("_NET_WM_WINDOW_TYPE_NORMAL", property(self.window, "_NET_WM_WINDOW_TYPE"))
        self.assertEqual("_NET_WM_STATE_SKIP_TASKBAR" in property(self.window, "_NET_WM_STATE"),
                         self.SKIPS_TASKBAR)
        self.assertEqual(self.desktop.motif_functions(self.window) & (0x08 | 0x10), 0,
                         "no minimise or maximise")

    def test_a_covered_window_comes_back_through_the_window_switcher(self):
        self.assertFocusedWithinASecond()
        # Another program's window over the whole screen takes the focus.
        cover = self.desktop.spawn(["xmessage", "-geometry", "1000x740+0+0", "covering"])
        self.addCleanup(cover.kill)
        self.desktop.wait_for_window("xmessage")
        wait_until(lambda: self.desktop.focused_window() not in (None, self.window))
        self.desktop.switch_windows()
        wait_until(lambda: self.desktop.focused_window() == self.window, timeout=5.0)
        self.desktop.keys("space")
        self.assertEndsWith(0)


class TitleBarUnderGnomeWayland:
    """GNOME's Wayland session: the program runs through XWayland, where mutter draws the
    frame the window asks for. The window is found among XWayland's X clients: not a native
    Wayland window."""

    def title_bar_buttons(self, window):
        """How many buttons the title bar shows in the frame's last 100 pixels (right of a
        short title), across the middle third of its height (clear of the rounded corners)."""
        x, y = self.desktop.to_screen(*self.desktop.window_origin(window))
        width = self.desktop.window_size(window)[0]
        top = self.desktop.frame_extents(window)[2]
        return buttons_in(self.desktop.screen_image().crop(
            (x + width - 100, y - top * 2 // 3, x + width, y - top // 3)))

    def test_the_title_bar_offers_a_close_button_only(self):
        # The session's layout offers minimise and maximise: a window that allows them
        # shows all three.
        wait_until_shown(self.desktop, self.window)
        self.assertEqual(self.title_bar_buttons(self.window), 1)
        reference = self.desktop.spawn(["xmessage", "-geometry", "300x100+0+0", "reference"])
        self.addCleanup(reference.kill)
        other = self.desktop.wait_for_window("xmessage")[0]
        wait_until(lambda: self.title_bar_buttons(other) == 3, timeout=5.0)


class NativeUnderWeston:
    """Under weston, a native Wayland client with no frame from the compositor: the program
    draws its own title bar, with the title and a close button only."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        accessible.listen(cls.desktop)
        cls.picture = picture()

    def setUp(self):
        # weston fades a closed window out: an earlier test's must be gone first, or its
        # picture would be taken for this one's.
        wait_until(lambda: find_picture(self.desktop.screen_image(), self.picture) is None,
                   timeout=10.0, interval=0.2)
        self.launch()
        self.origin = self.wait_for_window()

    def wait_for_window(self):
        """The client area's top-left corner on the screen, once the window shows."""
        def shown():
            return find_picture(self.desktop.screen_image(), self.picture)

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
        self.assertRegex(line, TEN_FACES_OF_A_D100)

    def test_closing_it_from_the_title_bar_ends_it_normally(self):
        # The close button, 14 pixels in from the client area's right edge and above it.
        self.click((client_size()[0] - 14, -14))
        self.assertEndsWith(0)

    def test_the_title_bar_offers_a_close_button_only(self):
        # The title bar's last 100 pixels, across the middle third of its height.
        x, y = self.origin
        width = client_size()[0]
        self.assertEqual(buttons_in(self.desktop.screen_image().crop(
            (x + width - 100, y - 20, x + width, y - 10))), 1)

    def test_where_qts_maximise_was_nothing_ends_it(self):
        # Qt's own title bar had maximise there; a maximised fixed-size window ended on a
        # protocol error at its next frame.
        self.click((client_size()[0] - 37, -15))
        time.sleep(0.5)
        self.click(selector("opt3"))
        time.sleep(1.0)
        self.assertIsNone(self.process.poll(), "the program ended")
        self.click((client_size()[0] - 14, -14))
        self.assertEndsWith(0)


def launch_test(desktop):
    """The launch test class of one desktop of the list."""
    checks = {"x11": (LaunchUnderX,), "gnome": (ReachableUnderX,), "kde": (ReachableUnderX,),
              "weston": (NativeUnderWeston,)}[desktop.family]
    if desktop.family == "gnome" and desktop.wayland:
        checks = (TitleBarUnderGnomeWayland,) + checks
    return type(desktop.name, checks + (SessionTest,), {
        "__doc__": "The launch checks under %s." % desktop.title,
        "SKIPS_TASKBAR": desktop.family == "kde",  # GNOME has no taskbar
        "make_session": classmethod(lambda cls: desktop.session()),
    })


for listed in DESKTOPS:
    globals()[listed.name] = launch_test(listed)


if __name__ == "__main__":
    unittest.main()
