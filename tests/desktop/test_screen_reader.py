"""The real program with Orca, the screen reader of Linux desktops, as a blind user meets it:
Orca runs as the user's desktop runs it, the program is launched plainly and driven by keys
alone, and the test checks what Orca says. Nothing activates the window from outside."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from desktop.x11 import XSession
from screen_reader import ScreenReader
from session_test import SessionTest

LINE = r"\d( : \d){2}"  # three rolls of a d6


class ScreenReaderTest(SessionTest):
    @classmethod
    def make_session(cls):
        return XSession()

    def start_orca(self):
        self.orca = ScreenReader(self.desktop).__enter__()
        self.addCleanup(self.orca.__exit__, None, None, None)
        self.orca.says(r"Screen reader on\.")

    def launch_with_orca(self):
        """Orca first, then the program as a user launches it: Orca tells the window, then the
        focus on Quit."""
        self.start_orca()
        self.launch()
        self.orca.says(r"Kestrovel frame\.")
        self.orca.says(r"Quit push button\.")

    def key(self, key, then):
        """A key as the user types it, to wherever the desktop has put the focus, and what
        Orca says next."""
        self.desktop.keys(key)
        return self.orca.says(then)

    def choose_three_d6(self):
        self.key("Tab", r"1\.")
        self.key("Right", r"2\.")
        self.key("Right", r"3\.")
        self.key("space", r"selected")
        self.key("Tab", r"d2\.")
        self.key("Right", r"d4\.")
        self.key("Right", r"d6\.")
        self.key("space", r"selected")
        self.key("Tab", r"Roll push button\.")

    def test_every_step_and_every_roll_is_spoken(self):
        self.launch_with_orca()
        self.choose_three_d6()

        first = self.key("space", r"notification (%s)\." % LINE).group(1)
        mark = len(self.orca.spoken())
        self.key("Tab", r"Result text\.")
        self.orca.says(re.escape(first) + r" selected\.")
        # The whole line, once, and never a line with its last face dropped.
        shorter = [said for said in self.orca.heard_since(mark)
                   if first.startswith(said.rstrip(". ")) and said.rstrip(". ") != first]
        self.assertEqual(shorter, [])
        self.assertEqual(sum(first in said for said in self.orca.heard_since(mark)), 1)
        # Orca's "where am I" (keypad Enter, which Orca keeps for itself) reads it whole too.
        self.key("KP_Enter", r"Result text\.")
        self.orca.says(re.escape(first) + r" selected\.")

        self.key("shift+Tab", r"Roll push button\.")
        self.key("Return", r"notification (%s)\." % LINE)
        self.key("Tab", r"Result text\.")
        self.key("Tab", r"Quit push button\.")
        # Leaving the box by Tab or Shift+Tab unselected nothing the user chose.
        self.assertNotIn("Text unselected.", self.orca.heard_since(mark))

    def test_the_arrows_reach_every_option_and_each_tells_its_place(self):
        self.launch_with_orca()
        mark = len(self.orca.spoken())
        self.key("Tab", r"Number of Dice Rolls panel\.")
        self.orca.says(r"1 of 10\.")
        for count in range(2, 6):
            self.key("Right", r"%d\." % count)
        self.key("Right", r"6\.")  # the next row
        self.orca.says(r"6 of 10\.")
        for count in range(7, 11):
            self.key("Right", r"%d\." % count)
        self.key("Right", r"1\.")  # round to the first
        self.key("Left", r"10\.")
        # The group's name once, on entering it; the place every time.
        self.assertEqual(sum("Number of Dice Rolls" in said
                             for said in self.orca.heard_since(mark)), 1)

        mark = len(self.orca.spoken())
        self.key("Tab", r"Die Type panel\.")
        self.orca.says(r"d2\.")
        self.key("Left", r"d100\.")  # round to the last
        self.orca.says(r"9 of 9\.")
        self.key("Right", r"d2\.")
        for faces in (4, 6, 8, 10):
            self.key("Right", r"d%d\." % faces)
        self.key("Right", r"d12\.")  # the next row
        self.orca.says(r"6 of 9\.")
        self.assertEqual(sum("Die Type" in said for said in self.orca.heard_since(mark)), 1)

    def test_a_roll_with_nothing_chosen_says_why(self):
        self.launch_with_orca()
        self.key("Tab", r"1\.")
        self.key("Tab", r"d2\.")
        self.key("Tab", r"Roll push button\.")
        self.key("space", r"notification Choose a number of dice rolls and a die type first\.")

    def test_review_reads_only_what_the_window_shows(self):
        self.launch_with_orca()
        self.choose_three_d6()
        line = self.key("space", r"notification (%s)\." % LINE).group(1)
        # Orca's review, up line by line from the focus's (Roll, the box and Quit) to the title,
        # which is the top line.
        mark = len(self.orca.spoken())
        self.key("KP_Home", r".*\b10\b.*\bd100")
        self.key("KP_Home", r".*\b5\b.*\bd10")
        self.key("KP_Home", r"Kestrovel")
        self.key("Insert+KP_Home", r"Kestrovel")
        self.assertFalse([said for said in self.orca.heard_since(mark) if line in said])

    def test_orca_started_after_the_program_finds_it(self):
        # The desktop's accessibility bus is up before any program, as a session starts it,
        # and says that no assistive technology runs; Orca turns that on when it starts.
        self.desktop.run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                         "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                         "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:false")
        self.launch()
        self.desktop.wait_for_window("Kestrovel")
        self.start_orca()
        self.choose_three_d6()
        self.key("Return", r"notification (%s)\." % LINE)

    def test_runs_beside_the_users_own_orca_and_leaves_it_running(self):
        # The user's Orca, as the launcher finds it: a process of this user named orca.
        folder = tempfile.mkdtemp(prefix="kestrovel-users-orca-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        users_orca_binary = os.path.join(folder, "orca")
        shutil.copy(shutil.which("sleep"), users_orca_binary)
        users_orca = subprocess.Popen([users_orca_binary, "300"])
        self.addCleanup(users_orca.wait)
        self.addCleanup(users_orca.kill)

        self.launch_with_orca()
        self.orca.__exit__(None, None, None)
        self.assertIsNone(users_orca.poll(), "the user's Orca was ended")


if __name__ == "__main__":
    unittest.main()
