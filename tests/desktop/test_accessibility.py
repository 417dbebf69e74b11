"""The real program as a screen reader sees it: through the AT-SPI bus of a D-Bus session
(run this under dbus-run-session), with pyatspi as the assistive-technology client."""

import os
import subprocess
import unittest

import pyatspi
from gi.repository import GLib

from xsession import XSession, wait_until

BINARY = os.environ.get("KESTROVEL_BINARY", "kestrovel")

CAPTIONS = (["Number of Dice Rolls", "Die Type", "Roll", "Quit", "Result", "Kestrovel"]
            + [str(n) for n in range(1, 11)]
            + ["d2", "d4", "d6", "d8", "d10", "d12", "d20", "d30", "d100"])
ROLES = {"Roll": "push button", "Quit": "push button", "Result": "text", "Kestrovel": "label",
         "Number of Dice Rolls": "panel", "Die Type": "panel"}


def descendants(node):
    for child in node:
        yield child
        yield from descendants(child)


def do_action(node, name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index(name))


class AccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XSession().__enter__()
        # What a screen reader does when it starts: tell applications that one listens.
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                        "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"],
                       check=True, capture_output=True)
        os.environ["DISPLAY"] = cls.x.env["DISPLAY"]

    @classmethod
    def tearDownClass(cls):
        cls.x.__exit__(None, None, None)

    def setUp(self):
        self.process = self.x.start(BINARY)
        self.x.wait_for_window("Kestrovel")
        desktop = pyatspi.Registry.getDesktop(0)
        application = wait_until(lambda: next(
            (a for a in desktop if a is not None and a.name == "Kestrovel"), None))
        self.window = wait_until(lambda: next(
            (w for w in application if w.getRoleName() == "frame"), None))
        self.controls = {}
        for node in descendants(self.window):
            self.controls[node.name] = node

    def tearDown(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()

    def test_every_control_is_named_by_its_caption_with_its_role(self):
        self.assertEqual(self.window.name, "Kestrovel")
        self.assertEqual(len(list(descendants(self.window))), 25)
        self.assertEqual(sorted(self.controls), sorted(CAPTIONS))
        for name, node in self.controls.items():
            self.assertEqual(node.getRoleName(), ROLES.get(name, "radio button"), name)

    def test_a_roll_through_accessible_actions_is_announced_and_readable(self):
        announced = []

        def on_text_changed(event):
            if event.source.name == "Result" and event.type.endswith("insert"):
                announced.append(event.any_data)
                pyatspi.Registry.stop()

        def roll():
            do_action(self.controls["10"], "Toggle")
            do_action(self.controls["d100"], "Toggle")
            do_action(self.controls["Roll"], "Press")
            return False

        pyatspi.Registry.registerEventListener(on_text_changed, "object:text-changed")
        GLib.timeout_add(200, roll)
        GLib.timeout_add(10000, pyatspi.Registry.stop)
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(on_text_changed, "object:text-changed")

        line = self.controls["Result"].queryText().getText(0, -1)
        self.assertRegex(line, r"^\d{1,3}( : \d{1,3}){9}$")
        self.assertEqual(announced, [line])
        states = self.controls["d100"].getState()
        self.assertTrue(states.contains(pyatspi.STATE_CHECKED))


if __name__ == "__main__":
    unittest.main()
