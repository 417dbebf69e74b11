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
        self.start_orca()
        self.launch()
        self.orca.says(r"Kestrovel frame\.")
        self.orca.says(r"Quit push button\.")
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

        self.start_orca()
        self.launch()
        self.orca.says(r"Quit push button\.")
        self.orca.__exit__(None, None, None)
        self.assertIsNone(users_orca.poll(), "the user's Orca was ended")


if __name__ == "__main__":
    unittest.main()
