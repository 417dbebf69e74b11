"""The real program as a screen reader sees it, over the AT-SPI bus of its session."""

import re

import pytest

from harness import accessible
from harness.accessible import do_action
from harness.base import wait_for
from harness.program_window import TEN_FACES_OF_A_D100

CAPTIONS = (["Number of Dice Rolls", "Die Type", "Roll", "Quit", "Result", "Kestrovel"]
            + [str(n) for n in range(1, 11)]
            + ["d2", "d4", "d6", "d8", "d10", "d12", "d20", "d30", "d100"])
THREE_D6 = re.compile(r"[1-6] : [1-6] : [1-6]")
# By AT-SPI's role, not its name for it: AT-SPI 2.56 (Debian 13) calls a push button "button".
ROLES = {"Roll": "PUSH_BUTTON", "Quit": "PUSH_BUTTON", "Result": "TEXT", "Kestrovel": "LABEL",
         "Number of Dice Rolls": "PANEL", "Die Type": "PANEL"}


@pytest.fixture
def program_window(desktop, launch):
    accessible.listen(desktop)
    launch()
    desktop.wait_for_window("Kestrovel")
    return accessible.program_window()


def test_every_control_is_named_by_its_caption_with_its_role(program_window):
    window, controls = program_window
    assert window.name == "Kestrovel"
    # The 25 controls, and where Qt cannot announce by itself (before 6.8) the hidden
    # notification that announces each new line.
    qt_version = tuple(int(part) for part in
                       window.getApplication().get_toolkit_version().split(".")[:2])
    notifications = 1 if qt_version < (6, 8) else 0
    nodes = list(accessible.descendants(window))
    assert len(nodes) == 25 + notifications
    roles = accessible.pyatspi
    assert [n.getRole() for n in nodes].count(roles.ROLE_NOTIFICATION) == notifications
    assert sorted(controls) == sorted(CAPTIONS)
    wrong = {name: node.getRoleName() for name, node in controls.items()
             if node.getRole() != getattr(roles, "ROLE_" + ROLES.get(name, "RADIO_BUTTON"))}
    assert not wrong, wrong


def test_a_roll_through_accessible_actions_is_announced_and_readable(program_window):
    _, controls = program_window
    registry = accessible.pyatspi.Registry
    announced = []

    def on_text_changed(event):
        if event.source.name == "Result" and event.type.endswith("insert"):
            announced.append(event.any_data)
            registry.stop()

    def roll():
        do_action(controls["10"], "Toggle")
        do_action(controls["d100"], "Toggle")
        do_action(controls["Roll"], "Press")

    registry.registerEventListener(on_text_changed, "object:text-changed")
    try:
        accessible.run_events(roll, after_ms=200)
    finally:
        registry.deregisterEventListener(on_text_changed, "object:text-changed")

    line = accessible.text_of(controls["Result"])
    assert TEN_FACES_OF_A_D100.fullmatch(line), line
    assert announced == [line]
    assert controls["d100"].getState().contains(accessible.pyatspi.STATE_CHECKED)


@pytest.mark.parametrize("key", ["KP_Enter", "Return"])
def test_each_enter_key_reaches_key_listeners_by_its_own_name_then_the_button(program_window,
                                                                              desktop, key):
    """A screen reader's key listeners hear keypad Enter by its own name, as GTK names it:
    Orca echoes a "Return" aloud, and keypad Enter is its where-am-I. Kept by no listener, the
    key then presses the button with the focus: Roll, with three d6 chosen. (Not Quit: Qt's
    own bridge still holds the key's release as the program ends, and never frees it.) Qt
    tells keys only while some client listens for the window's events too, as a screen
    reader always does."""
    _, controls = program_window
    pyatspi = accessible.pyatspi
    do_action(controls["3"], "Toggle")
    do_action(controls["d6"], "Toggle")
    controls["Roll"].queryComponent().grabFocus()
    wait_for("the focus on Roll",
             lambda: controls["Roll"].getState().contains(pyatspi.STATE_FOCUSED))
    heard = []

    def on_key(event):
        heard.append(event.event_string)
        pyatspi.Registry.stop()
        return False

    def press():
        desktop.keys(key)

    def on_focus(event):
        pass

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerKeystrokeListener(on_key, mask=pyatspi.allModifiers(),
                                               kind=(pyatspi.KEY_PRESSED_EVENT,))
    try:
        accessible.run_events(press, after_ms=500)
    finally:
        pyatspi.Registry.deregisterKeystrokeListener(on_key, mask=pyatspi.allModifiers(),
                                                     kind=(pyatspi.KEY_PRESSED_EVENT,))
        pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    assert heard == [key]
    line = wait_for("a roll's line in the box", lambda: accessible.text_of(controls["Result"]))
    assert THREE_D6.fullmatch(line), line
