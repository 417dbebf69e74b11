"""The real program launched plainly, as a user launches it from a menu, on every desktop of
the desktops' list (harness/desktops.py), one session each, with the checks its family calls
for. Nothing activates or focuses the window from outside: keys go wherever the desktop has
put the focus."""

import time

import pytest

from harness import accessible
from harness.base import TimedOut, allow, wait_for, wait_until_still
from harness.desktops import GNOME, SWAY, WESTON, for_desktops
from harness.program_window import (TEN_FACES_OF_A_D100, box, buttons_in, client_size,
                                    controls_changed, display_text, find_picture,
                                    own_title_bar, picture, roll_ten_d100, selector,
                                    wait_until_active, wait_until_shown)

under_x = for_desktops(lambda d: d.family not in (WESTON, SWAY))
# Where the window switcher is the way back to a covered window.
reachable = for_desktops(lambda d: d.family.normal_window)
gnome_wayland = for_desktops(lambda d: d.family is GNOME and d.wayland)
weston = for_desktops(lambda d: d.family is WESTON)
sway = for_desktops(lambda d: d.family is SWAY)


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
    allow(1.0)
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
    allow(0.5)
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
    allow(1.0)  # what a window that took the size would have shown by then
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


class SwayWindow:
    """Under sway, a native Wayland client in sway's own frame, found by sway's account of
    the windows it holds."""

    def __init__(self, desktop, launch):
        self.desktop = desktop
        self.program = launch()
        wait_for("sway to hold the window", self.node)
        self.origin = self.wait_until_shown_where_sway_says("the window's picture", timeout=15.0)

    def node(self):
        """sway's account of the window: its type, rect, focus, fullscreen mode..."""
        return self.desktop.ipc.window_of(self.program.pid)

    def places(self):
        """Where the form may show on the screen, in the area sway gives the window. A
        floating fixed window fills it. A tiled one keeps its size within it, where sway puts
        a smaller window: sway 1.7 in the middle, 1.10 at the top left. A fullscreen one
        takes it, and the program shows the form in the middle."""
        node = self.node()
        area, window = node["rect"], node["window_rect"]
        left, top = self.desktop.to_screen(area["x"] + window["x"], area["y"] + window["y"])
        width, height = client_size()
        return {"top left": (left, top),
                "middle": (left + (window["width"] - width) // 2,
                           top + (window["height"] - height) // 2)}

    def wait_until_shown_where_sway_says(self, what, places=("top left", "middle"),
                                         timeout=5.0):
        """Where the screen shows the form, once it shows it whole at one of `places`."""
        def shown():
            at, expected = find_picture(self.desktop.screen_image(), picture()), self.places()
            return at if at and any(all(abs(a - b) <= 1 for a, b in zip(at, expected[place]))
                                    for place in places) else None

        return wait_for("%s at the %s of sway's window" % (what, " or ".join(places)), shown,
                        timeout=timeout, interval=0.2,
                        seen=lambda: "the picture at %s, the window's places %s" % (
                            find_picture(self.desktop.screen_image(), picture()),
                            self.places()))

    def form(self, shot, origin):
        """The form in a screenshot, at `origin`."""
        width, height = client_size()
        return shot.crop((origin[0], origin[1], origin[0] + width, origin[1] + height))


@pytest.fixture
def sway_window(desktop, launch):
    return SwayWindow(desktop, launch)


@sway
def test_under_sway_has_the_focus_at_once_and_space_quits(sway_window):
    wait_for("the window to have the focus", lambda: sway_window.node()["focused"],
             timeout=1.0, seen=sway_window.node)
    sway_window.desktop.keys("space")
    assert sway_window.program.ended_with() == 0


@sway
def test_sway_floats_it_in_its_own_frame_at_its_own_size(sway_window):
    # sway floats a window that cannot be resized, and frames a window that asks it to
    # (xdg-decoration): its own title bar above the client area, none of the program's.
    node = sway_window.node()
    assert node["type"] == "floating_con", node["type"]
    assert node["border"] == "normal" and node["deco_rect"]["height"] > 0, node
    window = node["window_rect"]
    assert (window["width"], window["height"]) == client_size(), window


@sway
def test_sways_close_key_ends_it_normally(sway_window):
    sway_window.desktop.keys("super+shift+q")
    assert sway_window.program.ended_with() == 0


# sway's keys for its states, each pressed again to leave it; sway's own account of a window
# in the state; and where in the window the form may show then (SwayWindow.places).
SWAY_STATES = {
    "tiled": ("super+shift+space", lambda node: node["type"] == "con", ("top left", "middle")),
    "fullscreen": ("super+f", lambda node: node["fullscreen_mode"] == 1, ("middle",)),
}


@sway
@pytest.mark.parametrize("state", SWAY_STATES)
def test_sways_states_show_the_form_whole_and_end_nothing(desktop, sway_window, state):
    """Tiled, the fixed window keeps its size within the tile; fullscreen, it takes the
    output's size (xdg-shell obliges it) and the form shows in the middle. Either way the
    form shows whole where sway says the window is, its controls as they were, and comes back
    to its place, the program never ending on a protocol error."""
    keys, taken, places = SWAY_STATES[state]
    place = sway_window.origin
    before = desktop.screen_image()
    desktop.keys(keys)
    wait_for("sway to give the window the %s state" % state,
             lambda: taken(sway_window.node()), timeout=5.0, seen=sway_window.node)
    shown = sway_window.wait_until_shown_where_sway_says("the form whole", places)

    def changed():
        return controls_changed(sway_window.form(before, place),
                                sway_window.form(desktop.screen_image(), shown), (0, 0))

    wait_for("the controls as they were", lambda: not changed(), timeout=5.0, interval=0.2,
             seen=lambda: "%s changed" % changed())
    desktop.keys(keys)
    wait_for("sway to take the %s state back" % state,
             lambda: not taken(sway_window.node()), timeout=5.0, seen=sway_window.node)
    assert sway_window.wait_until_shown_where_sway_says("the form back") == place
    assert sway_window.program.poll() is None, "the program ended"


@sway
def test_quits_focus_frame_comes_back_with_its_workspace(desktop, sway_window):
    """Away to another workspace by sway's key and back, again and again: each time the
    window has the focus again and Quit shows its focus frame as before."""
    left, top, right, bottom = box("cmdQuit")
    x, y = sway_window.origin

    def quit_button():
        return desktop.screen_image().crop((x + left, y + top, x + right, y + bottom))

    wait_for("the window to have the focus", lambda: sway_window.node()["focused"],
             seen=sway_window.node)
    before = wait_until_still("Quit drawn still", quit_button)
    for trip in range(1, 6):
        desktop.keys("super+2")
        wait_for("the window's workspace left (trip %d)" % trip,
                 lambda: not sway_window.node()["visible"], seen=sway_window.node)
        desktop.keys("super+1")
        wait_for("the window focused again (trip %d)" % trip,
                 lambda: sway_window.node()["focused"], seen=sway_window.node)
        wait_for("Quit's focus frame as before (trip %d)" % trip,
                 lambda: quit_button() == before, timeout=5.0, interval=0.2)
