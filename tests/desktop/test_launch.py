"""The real program launched plainly, as a user launches it from a menu, on every desktop of
the desktops' list (harness/desktops.py), one session each, with the checks its family calls
for. Nothing activates or focuses the window from outside: keys go wherever the desktop has
put the focus."""

import time

import pytest

from harness import accessible
from harness.base import TimedOut, wait_for
from harness.desktops import GNOME, WESTON, for_desktops
from harness.program_window import (TEN_FACES_OF_A_D100, buttons_in, client_size,
                                    controls_changed, display_text, find_picture,
                                    own_title_bar, picture, roll_ten_d100, selector,
                                    wait_until_active, wait_until_shown)

under_x = for_desktops(lambda d: d.family is not WESTON)
# Where the window switcher is the way back to a covered window.
reachable = for_desktops(lambda d: d.family.normal_window)
gnome_wayland = for_desktops(lambda d: d.family is GNOME and d.wayland)
weston = for_desktops(lambda d: d.family is WESTON)


@pytest.fixture(scope="module")
def desktop(desktop_entry):
    with desktop_entry.session() as session:
        yield session


class XWindow:
    """The program's window on an X display: a window manager's, or XWayland's."""

    def __init__(self, desktop, launch):
        self.desktop = desktop
        self.program = launch()
        self.id = desktop.wait_for_window("Kestrovel")

    def assert_focused_within_a_second(self):
        def focused():
            return self.desktop.focused_window() == self.id

        try:
            wait_for("the window to have the focus", focused, timeout=1.0,
                     seen=lambda: "the focus on %s" % self.desktop.focused_window())
        except TimedOut as late:
            # Late, or never: which, and what the window manager made of the window.
            try:
                wait_for("the focus later", focused, timeout=5.0)
                verdict = "it came later, within 5 s"
            except TimedOut:
                verdict = "nor had it 5 s later"
            raise TimedOut("%s; %s; its _NET_WM_STATE %s" % (
                late, verdict, self.desktop.x.property(self.id, "_NET_WM_STATE"))) from None


@pytest.fixture
def window(desktop, launch):
    return XWindow(desktop, launch)


@under_x
def test_has_the_focus_at_once_and_space_quits(desktop, window):
    window.assert_focused_within_a_second()
    wait_until_active(desktop, window.id)
    desktop.keys("space")
    assert window.program.ended_with() == 0


@under_x
def test_roll_by_clicks_writes_a_valid_line(desktop, window):
    origin = wait_until_shown(desktop, window.id)
    roll_ten_d100(desktop, origin)
    line = display_text(desktop, origin)
    assert TEN_FACES_OF_A_D100.fullmatch(line), line


@under_x
def test_a_minimise_request_leaves_it_shown_and_usable(desktop, window, other_window):
    window.assert_focused_within_a_second()
    # What a title-bar button or a shortcut makes the manager do: iconify the window.
    desktop.x.minimise_window(window.id)
    time.sleep(0.5)
    wait_for("the window shown again", lambda: desktop.x.state(window.id) == ("Normal", True),
             timeout=5.0, seen=lambda: desktop.x.state(window.id))
    window.assert_focused_within_a_second()
    desktop.keys("space")
    assert window.program.ended_with() == 0
    # The same request minimises another program's window there, and keeps it so (mutter
    # keeps a minimised window mapped, for its previews).
    other = other_window("300x100+0+0")
    desktop.x.minimise_window(other)
    wait_for("the other window minimised", lambda: desktop.x.state(other)[0] == "Iconic",
             timeout=5.0, seen=lambda: desktop.x.state(other))
    time.sleep(0.5)
    assert desktop.x.state(other)[0] == "Iconic"


@under_x
def test_closing_it_through_the_manager_ends_it_normally(desktop, window):
    desktop.settle(window.id)
    desktop.x.close_window(window.id)
    assert window.program.ended_with() == 0


@reachable
def test_a_normal_window_off_the_taskbar_only_where_there_is_one(desktop_entry, desktop,
                                                                 window):
    x = desktop.x
    assert "_NET_WM_WINDOW_TYPE_NORMAL" in x.property(window.id, "_NET_WM_WINDOW_TYPE")
    skips_taskbar = "_NET_WM_STATE_SKIP_TASKBAR" in (x.property(window.id, "_NET_WM_STATE")
                                                      or [])
    assert skips_taskbar == desktop_entry.family.skips_taskbar
    assert x.motif_functions(window.id) & (0x08 | 0x10) == 0, "no minimise or maximise"


@reachable
def test_a_covered_window_comes_back_through_the_window_switcher(desktop, window, other_window):
    window.assert_focused_within_a_second()
    # Another program's window over the whole screen takes the focus.
    other_window("1000x740+0+0")
    wait_for("the covering window to take the focus",
             lambda: desktop.focused_window() not in (None, window.id))
    desktop.switch_back_to(window.id)
    desktop.keys("space")
    assert window.program.ended_with() == 0


@gnome_wayland
def test_mutters_title_bar_offers_a_close_button_only(desktop, window, other_window):
    """The program runs through XWayland, where mutter draws the frame the window asks for;
    the session's layout offers minimise and maximise: a window that allows them shows all
    three."""

    def title_bar_buttons(window):
        """How many buttons the title bar shows in the frame's last 100 pixels (right of a
        short title), across the middle third of its height (clear of the rounded corners)."""
        x, y = desktop.window_origin(window)
        width = desktop.x.geometry(window)[2]
        top = desktop.x.frame_extents(window)[2]
        return buttons_in(desktop.screen_image().crop(
            (x + width - 100, y - top * 2 // 3, x + width, y - top // 3)))

    wait_until_shown(desktop, window.id)
    if any(desktop.x.wm_class(frame) == ("mutter-x11-frames", "mutter-x11-frames")
           for frame in desktop.x.visible_windows("Kestrovel")):
        pytest.xfail("mutter 48's frames client draws a minimise button on every window, "
                     "whatever its Motif hints allow (a close-only window's too)")
    assert title_bar_buttons(window.id) == 1
    other = other_window("300x100+0+0")
    wait_for("a reference window's three buttons", lambda: title_bar_buttons(other) == 3,
             timeout=5.0, seen=lambda: "%d buttons" % title_bar_buttons(other))


class WestonWindow:
    """Under weston, a native Wayland client with no frame from the compositor, found by its
    picture on the screen."""

    def __init__(self, desktop, launch):
        self.desktop = desktop
        image = picture()
        # weston fades a closed window out: an earlier test's must be gone first, or its
        # picture would be taken for this one's.
        wait_for("an earlier window's picture gone",
                 lambda: find_picture(desktop.screen_image(), image) is None, interval=0.2)
        self.program = launch()
        self.origin = wait_for("the window's picture on the screen",
                               lambda: find_picture(desktop.screen_image(), image),
                               timeout=15.0, interval=0.2)

    def click(self, x, y):
        """A click at a point of the client area (a negative y is in the title bar)."""
        self.desktop.click(self.origin[0] + x, self.origin[1] + y)

    def click_close(self, beside=0):
        """A click in the middle of the title bar's close button, or `beside` buttons left of
        it, where another button would be."""
        left, top, right, bottom = own_title_bar()[1]
        pitch = client_size()[0] - left  # a button and the gap after it
        self.click((left + right) // 2 - beside * pitch, (top + bottom) // 2)


@pytest.fixture
def own_window(desktop, launch):
    return WestonWindow(desktop, launch)


@weston
def test_under_weston_space_at_once_quits(desktop, own_window):
    time.sleep(1.0)  # no later than a second after the window shows
    desktop.keys("space")
    assert own_window.program.ended_with() == 0


@weston
def test_roll_through_accessible_actions_writes_a_valid_line(desktop, own_window):
    accessible.listen(desktop)
    _, controls = accessible.program_window()
    accessible.do_action(controls["10"], "Toggle")
    accessible.do_action(controls["d100"], "Toggle")
    accessible.do_action(controls["Roll"], "Press")
    line = wait_for("a line in the box", lambda: accessible.text_of(controls["Result"]))
    assert TEN_FACES_OF_A_D100.fullmatch(line), line


@weston
def test_closing_it_from_its_title_bar_ends_it_normally(own_window):
    own_window.click_close()
    assert own_window.program.ended_with() == 0


@weston
def test_its_own_title_bar_offers_a_close_button_only(desktop, own_window):
    # The title bar's last 100 pixels, across the middle third of its height.
    x, y = own_window.origin
    width, height = client_size()[0], own_title_bar()[0]
    assert buttons_in(desktop.screen_image().crop((x + width - 100, y - height * 2 // 3,
                                                   x + width, y - height // 3))) == 1


@weston
def test_a_click_beside_its_close_button_ends_nothing(own_window):
    # Where a maximise button would be: a maximised fixed-size window ends on a protocol
    # error at its next frame.
    own_window.click_close(beside=1)
    time.sleep(0.5)
    own_window.click(*selector("opt3"))
    time.sleep(1.0)
    assert own_window.program.poll() is None, "the program ended"
    own_window.click_close()
    assert own_window.program.ended_with() == 0


# weston's own keys for its states, each pressed again to leave it; where weston puts the
# window's top edge in each, and how much of its screen the window then has (the panel's 32
# pixels at the top are not a maximised window's).
WESTON_STATES = {
    "maximised": ("super+shift+m", 32),
    "fullscreen": ("super+shift+f", 0),
}


@weston
@pytest.mark.parametrize("state", WESTON_STATES)
def test_westons_states_show_the_form_whole_in_the_middle_and_end_nothing(desktop, own_window,
                                                                          state):
    """xdg-shell obliges a window to take a maximised or fullscreen state's size: the form
    keeps its own in the middle, below the title bar but in fullscreen, and comes back to
    its place when the state ends."""
    keys, top = WESTON_STATES[state]
    width, height = desktop.size
    client_width, client_height = client_size()
    bar = own_title_bar()[0] if state != "fullscreen" else 0
    middle = ((width - client_width) // 2,
              top + bar + (height - top - bar - client_height) // 2)
    image = picture()
    desktop.keys(keys)
    wait_for("the form in the middle of the %s window" % state,
             lambda: find_picture(desktop.screen_image(), image) == middle, timeout=5.0,
             interval=0.2, seen=lambda: "it at %s" % (find_picture(desktop.screen_image(),
                                                                    image),))
    # Beside the form, the back colour alone: the picture ends with the client area.
    beside = desktop.screen_image().crop((middle[0] + client_width, middle[1],
                                          middle[0] + client_width + 8,
                                          middle[1] + client_height))
    assert len(set(beside.getdata())) == 1, "the picture shows beyond the client area"
    # The controls are where the form shows them, and a new frame ends nothing.
    roll_ten_d100(desktop, middle)
    desktop.keys("Tab")
    accessible.listen(desktop)
    _, controls = accessible.program_window()
    line = wait_for("a line in the box", lambda: accessible.text_of(controls["Result"]))
    assert TEN_FACES_OF_A_D100.fullmatch(line), line
    time.sleep(0.5)
    assert own_window.program.poll() is None, "the program ended"
    desktop.keys(keys)
    wait_for("the form back at its place",
             lambda: find_picture(desktop.screen_image(), image) == own_window.origin,
             timeout=5.0, interval=0.2,
             seen=lambda: "it at %s" % (find_picture(desktop.screen_image(), image),))
    own_window.click_close()
    assert own_window.program.ended_with() == 0


@weston
@pytest.mark.parametrize("drag", [(-300, -300), (300, 300)], ids=["smaller", "larger"])
def test_a_resizing_drag_leaves_the_window_as_it_was(desktop, own_window, drag):
    """weston resizes any window by Super and a right-button drag, telling it each size as a
    maximum to keep within: the fixed window keeps its own, the form whole at its place."""
    x, y = own_window.origin
    width, height = client_size()
    desktop.point_at(x + width - 40, y + height // 2)
    before = desktop.screen_image()
    desktop.xdotool("keydown", "super", "mousedown", "3", "sleep", "0.2",
                    "mousemove_relative", "--", str(drag[0] // 2), str(drag[1] // 2),
                    "sleep", "0.2", "mousemove_relative", "--", str(drag[0] - drag[0] // 2),
                    str(drag[1] - drag[1] // 2), "sleep", "0.2", "mouseup", "3",
                    "keyup", "super")
    desktop.point_at(x - 20, y - 60)  # away from the form, over weston's own background
    time.sleep(1.0)  # what a window that took the size would have shown by then
    shot = desktop.screen_image()
    assert find_picture(shot, picture()) == own_window.origin
    assert controls_changed(before, shot, own_window.origin) == []
    assert own_window.program.poll() is None, "the program ended"


@weston
def test_its_own_title_bar_dims_while_another_window_is_active(desktop, own_window, launch):
    x, y = own_window.origin
    bar = own_title_bar()[0]
    # Around the title, centred in the bar.
    title = (x + 150, y - bar, x + client_size()[0] - 150, y)

    def darkest():
        return min(desktop.screen_image().crop(title).convert("L").getdata())

    active = darkest()
    launch()  # another window, which takes the focus
    wait_for("the title dimmed", lambda: darkest() > active + 40, timeout=10.0, interval=0.2,
             seen=lambda: "its darkest pixel %d, %d when active" % (darkest(), active))
    own_window.click(10, 100)  # the sky, back in the first window
    wait_for("the title as when active", lambda: darkest() == active, timeout=5.0,
             interval=0.2, seen=lambda: "its darkest pixel %d, %d before" % (darkest(), active))
