"""The real program with Orca, the screen reader of Linux desktops, as a blind user meets it:
Orca runs as the user's desktop runs it, the program is launched plainly and driven by keys
alone, and the test checks what Orca says. Nothing activates the window from outside."""

import os
import re
import shutil
import subprocess
import time

import pytest

from harness.late_accessibility_bus import late_session_bus
from harness.screen_reader import (ScreenReader, announcement_said, button_said, option_said,
                                   orca_version, panel_said, window_said)

LINE = r"\d( : \d){2}"  # three rolls of a d6
# Qt's AT-SPI adaptor's own words: of an event that Orca 48 listens for and Qt 6.8 (Debian
# 13) does not know, once Orca has subscribed to it; and, on a busy machine, of a key whose
# round trip through the accessibility registry to the screen reader was not answered in
# time, after which Qt handles the key itself.
EXPECTED_STDERR = [r'qt\.accessibility\.atspi: Subscription string not handled: "Window:Destroy:"',
                   r'QSpiApplication::keyEventError  "org\.freedesktop\.DBus\.Error\.NoReply" .*']


class Listener:
    """Orca in the session, and the keys a user types there."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.orca = None

    def start_orca(self):
        self.orca = ScreenReader(self.desktop).__enter__()
        self.orca.says(r"Screen reader on\.")
        self.orca.wait_until_listening()

    def stop_orca(self):
        if self.orca:
            self.orca.__exit__(None, None, None)
            self.orca = None

    def key(self, key, then):
        """A key as the user types it, to wherever the desktop has put the focus, and what
        Orca says next."""
        self.desktop.keys(key)
        return self.orca.says(then)

    def choose_three_d6(self):
        self.key("Tab", option_said("1"))
        self.key("Right", option_said("2"))
        self.key("Right", option_said("3"))
        self.key("space", r"selected")
        self.key("Tab", option_said("d2"))
        self.key("Right", option_said("d4"))
        self.key("Right", option_said("d6"))
        self.key("space", r"selected")
        self.key("Tab", button_said("Roll"))


@pytest.fixture
def user(desktop):
    listener = Listener(desktop)
    yield listener
    listener.stop_orca()


@pytest.fixture
def with_orca(user, launch):
    """Orca first, then the program as a user launches it: Orca tells the window, then the
    focus on Quit."""
    user.start_orca()
    launch()
    user.orca.says(window_said("Kestrovel"))
    user.orca.says(button_said("Quit"))
    return user


# 10 ms late silenced every launch of a program that dropped what it had to tell before its
# accessibility bridge was up; 300 ms is longer than a window takes to show and activate.
@pytest.mark.parametrize("delay", [0.01, 0.1, 0.3], ids=["10 ms", "100 ms", "300 ms"])
def test_the_window_is_spoken_when_the_accessibility_bus_answers_late(desktop, user, launch,
                                                                      delay):
    user.start_orca()
    launch(env={"DBUS_SESSION_BUS_ADDRESS": late_session_bus(desktop, delay)})
    user.orca.says(window_said("Kestrovel"))
    user.orca.says(button_said("Quit"))
    user.choose_three_d6()
    user.key("space", announcement_said(LINE))


def test_every_step_and_every_roll_is_spoken(with_orca):
    user, orca = with_orca, with_orca.orca
    user.choose_three_d6()

    first = user.key("space", announcement_said(LINE)).group(1)
    mark = len(orca.spoken())
    user.key("Tab", r"Result text\.")
    orca.says(re.escape(first) + r" selected\.")
    # The whole line, once, and never a line with its last face dropped.
    shorter = [said for said in orca.heard_since(mark)
               if first.startswith(said.rstrip(". ")) and said.rstrip(". ") != first]
    assert shorter == []
    assert sum(first in said for said in orca.heard_since(mark)) == 1
    # Orca's "where am I" (keypad Enter, which Orca keeps for itself) reads it whole too,
    # and nothing before it: Orca echoes the Return key, not keypad Enter.
    mark = len(orca.spoken())
    user.key("KP_Enter", r"Result text\.")
    assert orca.heard_since(mark)[0] == "Result text."
    orca.says(re.escape(first) + r" selected\.")

    user.key("shift+Tab", button_said("Roll"))
    user.key("Return", announcement_said(LINE))
    user.key("Tab", r"Result text\.")
    user.key("Tab", button_said("Quit"))
    # Leaving the box by Tab or Shift+Tab unselected nothing the user chose.
    assert "Text unselected." not in orca.heard_since(mark)


def test_the_box_read_by_word_says_each_face_once(with_orca):
    # Ctrl+Right from the line's start stops once for each face, as in a GTK entry: Orca
    # says the first face, then each next with the separator before it, never a ":" or a
    # space alone.
    user, orca = with_orca, with_orca.orca
    user.choose_three_d6()
    faces = user.key("space", announcement_said(LINE)).group(1).split(" : ")
    user.key("Tab", r"Result text\.")
    user.key("Home", r"Text unselected\.")
    # Orca 48 takes the caret's move to the start after saying that, at times a few hundred
    # ms later: a word move made meanwhile it took for the same move, and said nothing.
    time.sleep(1.0)
    mark = len(orca.spoken())
    for index, face in enumerate(faces):
        # Ctrl held until Orca has heard the caret move, as a hand holds it: let go first,
        # Orca takes the move for one by a character.
        user.desktop.run("xdotool", "keydown", "ctrl", "key", "Right", "sleep", "0.5",
                         "keyup", "ctrl", env=user.desktop.input_env)
        orca.says((r"(?:: |colon )" if index else "") + re.escape(face))
    assert [said for said in orca.heard_since(mark) if said.strip() in ("", ":", "colon")] == []


def test_the_arrows_reach_every_option_and_each_tells_its_place(with_orca):
    user, orca = with_orca, with_orca.orca
    mark = len(orca.spoken())
    user.key("Tab", panel_said("Number of Dice Rolls"))
    orca.says(r"1 of 10\.")
    for count in range(2, 6):
        user.key("Right", option_said(str(count)))
    user.key("Right", option_said("6"))  # the next row
    orca.says(r"6 of 10\.")
    for count in range(7, 11):
        user.key("Right", option_said(str(count)))
    user.key("Right", option_said("1"))  # round to the first
    user.key("Left", option_said("10"))
    counts_named = sum("Number of Dice Rolls" in said for said in orca.heard_since(mark))

    mark = len(orca.spoken())
    user.key("Tab", panel_said("Die Type"))
    orca.says(option_said("d2"))
    user.key("Left", option_said("d100"))  # round to the last
    orca.says(r"9 of 9\.")
    user.key("Right", option_said("d2"))
    for faces in (4, 6, 8, 10):
        user.key("Right", option_said("d%d" % faces))
    user.key("Right", option_said("d12"))  # the next row
    orca.says(r"6 of 9\.")
    dice_named = sum("Die Type" in said for said in orca.heard_since(mark))
    # Each group's name once, on entering it; the place every time.
    if orca_version() >= (48, 0):
        pytest.xfail("Orca 48 says a group's name again at each arrow unless the option is a "
                     "member of its group, a relation Qt's accessibility interface cannot give")
    assert (counts_named, dice_named) == (1, 1)


@pytest.mark.parametrize("count, die, missing", [
    (False, False, "a number of dice rolls and a die type"),
    (True, False, "a die type"),
    (False, True, "a number of dice rolls"),
], ids=["nothing chosen", "a count chosen", "a die chosen"])
def test_a_roll_that_rolls_nothing_says_what_is_missing(with_orca, count, die, missing):
    user = with_orca
    user.key("Tab", option_said("1"))
    if count:
        user.key("space", r"selected")
    user.key("Tab", option_said("d2"))
    if die:
        user.key("space", r"selected")
    user.key("Tab", button_said("Roll"))
    user.key("space", announcement_said("Choose %s first" % missing))


def test_an_arrow_on_roll_leaves_the_focus_there(with_orca):
    user, orca = with_orca, with_orca.orca
    user.choose_three_d6()
    mark = len(orca.spoken())
    for arrow in ("Left", "Up"):
        user.desktop.keys(arrow)
    # Still on Roll, with three d6 chosen: Space rolls them.
    user.key("space", announcement_said(LINE))
    assert not [said for said in orca.heard_since(mark) if "panel" in said or "d2" in said]


def test_review_reads_only_what_the_window_shows(with_orca):
    user, orca = with_orca, with_orca.orca
    user.choose_three_d6()
    line = user.key("space", announcement_said(LINE)).group(1)
    # Orca's review, up line by line from the focus's (Roll, the box and Quit) to the title,
    # which is the top line: the groups' captions on a line of their own, as the window shows
    # them above the options.
    mark = len(orca.spoken())
    user.key("KP_Home", r".*\b10\b.*\bd100")
    user.key("KP_Home", r".*\b5\b.*\bd10")
    user.key("KP_Home", r"Number of Dice Rolls\W+Die Type")
    user.key("KP_Home", r"Kestrovel")
    user.key("Insert+KP_Home", r"Kestrovel")
    assert not [said for said in orca.heard_since(mark) if line in said]


def test_orca_started_after_the_program_finds_it(desktop, user, launch):
    # The desktop's accessibility bus is up before any program, as a session starts it,
    # and says that no assistive technology runs; Orca turns that on when it starts.
    desktop.bus.enable_accessibility(False)
    launch()
    desktop.wait_for_window("Kestrovel")
    user.start_orca()
    user.choose_three_d6()
    user.key("Return", announcement_said(LINE))


def test_runs_beside_the_users_own_orca_and_leaves_it_running(tmp_path, user, launch):
    # The user's Orca, as the launcher finds it: a process of this user named orca.
    users_orca_binary = os.path.join(tmp_path, "orca")
    shutil.copy(shutil.which("sleep"), users_orca_binary)
    users_orca = subprocess.Popen([users_orca_binary, "300"])
    try:
        user.start_orca()
        launch()
        user.orca.says(window_said("Kestrovel"))
        user.stop_orca()
        assert users_orca.poll() is None, "the user's Orca was ended"
    finally:
        users_orca.kill()
        users_orca.wait()
