"""The real program as a screen reader sees it, over the AT-SPI bus of its session."""

import unittest

from gi.repository import GLib

import accessible
from accessible import do_action
from desktop.x11 import XSession
from program_window import TEN_FACES_OF_A_D100
from session_test import SessionTest

CAPTIONS = (["Number of Dice Rolls", "Die Type", "Roll", "Quit", "Result", "Kestrovel"]
            + [str(n) for n in range(1, 11)]
            + ["d2", "d4", "d6", "d8", "d10", "d12", "d20", "d30", "d100"])
ROLES = {"Roll": "push button", "Quit": "push button", "Result": "text", "Kestrovel": "label",
         "Number of Dice Rolls": "panel", "Die Type": "panel"}


class AccessibilityTest(SessionTest):
    @classmethod
    def make_session(cls):
        return XSession()

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        accessible.listen(cls.desktop)

    def setUp(self):
        self.launch()
        self.desktop.wait_for_window("Kestrovel")
        self.window, self.controls = accessible.program_window()

    def test_every_control_is_named_by_its_caption_with_its_role(self):
        self.assertEqual(self.window.name, "Kestrovel")
        # The 25 controls, and the hidden notification that announces each new line.
        nodes = list(accessible.descendants(self.window))
        self.assertEqual(len(nodes), 26)
        self.assertEqual([n.getRoleName() for n in nodes].count("notification"), 1)
        self.assertEqual(sorted(self.controls), sorted(CAPTIONS))
        for name, node in self.controls.items():
            self.assertEqual(node.getRoleName(), ROLES.get(name, "radio button"), name)

    def test_a_roll_through_accessible_actions_is_announced_and_readable(self):
        registry = accessible.pyatspi.Registry
        announced = []

        def on_text_changed(event):
            if event.source.name == "Result" and event.type.endswith("insert"):
                announced.append(event.any_data)
                registry.stop()

        def roll():
            do_action(self.controls["10"], "Toggle")
            do_action(self.controls["d100"], "Toggle")
            do_action(self.controls["Roll"], "Press")
            return False

        registry.registerEventListener(on_text_changed, "object:text-changed")
        GLib.timeout_add(200, roll)
        GLib.timeout_add(10000, registry.stop)
        registry.start()
        registry.deregisterEventListener(on_text_changed, "object:text-changed")

        line = accessible.text_of(self.controls["Result"])
        self.assertRegex(line, TEN_FACES_OF_A_D100)
        self.assertEqual(announced, [line])
        states = self.controls["d100"].getState()
        self.assertTrue(states.contains(accessible.pyatspi.STATE_CHECKED))


if __name__ == "__main__":
    unittest.main()
