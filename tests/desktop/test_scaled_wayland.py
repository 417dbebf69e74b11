"""The real program on Wayland sessions whose compositor scales its outputs, as KDE's and
GNOME's do at 200 % or 150 %: there the program runs as a native Wayland client, drawn at the
output's scale, since through XWayland the compositor would scale up a 1x window. The test
tells the two apart by the picture on the screen: the artwork drawn for that scale, or the
1x artwork scaled up."""

import re
import time

import pytest

from harness.base import TimedOut, allow, wait_for
from harness.colour_schemes import adwaita_dark, breeze_dark
from harness.contrast import FocusCue, contrast
from harness.program_window import (box, buttons_in, client_size, controls_changed,
                                    find_picture, own_title_bar, picture, window_table)
from harness.wayland import GnomeShellSession, KWinWaylandSession, MutterWaylandSession


class Scaled:
    """A session whose compositor scales its outputs by `scale`; `screen(session)` is the
    picture of its outputs at their own pixels, with the output's top-left corner at
    `output_origin(session)`; `states` the window states a user gives the focused window by
    the desktop's own keys."""

    def __init__(self, name, session, scale, screen, output_origin=None, states=None):
        self.name = name
        self.session = session
        self.scale = scale
        self.screen = screen
        self.output_origin = output_origin
        self.states = states or {}

    def output(self, session):
        """The output's left, top, width and height in the screen's picture."""
        left, top = self.output_origin(session)
        return left, top, round(1024 * self.scale), round(768 * self.scale)


def kwin_shortcut(name):
    return lambda session: session.run_shortcut(name)


def keys(*pressed):
    return lambda session: session.keys(*pressed)


# Each session's user has chosen the desktop's dark scheme, under which the styles' own focus
# cues were least seen. Each state by the desktop's own keys: a key that enters it, one that
# leaves it, and where the form is meanwhile: kept as it was (the compositor keeps a fixed
# window's size) or in the middle of the output (the window takes the output's size).
KWIN_AT_2 = Scaled("kwin-2", lambda: KWinWaylandSession(scale=2, scheme=breeze_dark), 2,
                   screen=lambda session: session.screen_image(),
                   output_origin=lambda session: session.output_origin,
                   states={
                       "maximised": (kwin_shortcut("Window Maximize"), None, "kept"),
                       "fullscreen": (kwin_shortcut("Window Fullscreen"),
                                      kwin_shortcut("Window Fullscreen"), "middle"),
                       "tiled": (kwin_shortcut("Window Quick Tile Left"), None, "kept"),
                   })
# GNOME's fractional scaling; GNOME Shell's own screenshot takes its framebuffer.
GNOME_SHELL_AT_1_5 = Scaled("gnomeshell-1.5",
                            lambda: GnomeShellSession(scale=1.5, scheme=adwaita_dark), 1.5,
                            screen=lambda session: session.framebuffer_image(),
                            output_origin=lambda session: (0, 0),
                            states={
                                "maximised": (keys("super+Up"), None, "kept"),
                                "fullscreen": (keys("super+f"), None, "kept"),
                                "tiled": (keys("super+Left"), None, "kept"),
                            })
MUTTER_AT_1_5 = Scaled("mutter-1.5", lambda: MutterWaylandSession(scale=1.5), 1.5,
                       screen=None)


def on(*scaled):
    """The mark of a test on these scaled sessions, one session of each shared by the tests."""
    return pytest.mark.parametrize("desktop", scaled, ids=lambda s: s.name, indirect=True,
                                   scope="module")


drawn_at_scale = on(KWIN_AT_2, GNOME_SHELL_AT_1_5)


@pytest.fixture
def scaled(desktop_entry):
    return desktop_entry


def mean_difference(a, b):
    """The mean difference of two RGB images of one size, per channel, 0 to 255."""
    from PIL import ImageChops, ImageStat

    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


def launch_and_find(scaled, desktop, launch):
    """Launches the program; the program, and the screen once it shows the picture drawn for
    the scale, and where."""
    drawn = picture(scaled.scale)
    # A window the shell is still taking away, an earlier test's, would be taken for this
    # one's.
    wait_for("an earlier window's picture gone",
             lambda: find_picture(scaled.screen(desktop), drawn, scaled.scale) is None,
             interval=0.2)
    program = launch()

    def found():
        shot = scaled.screen(desktop)
        origin = find_picture(shot, drawn, scaled.scale)
        return (shot, origin) if origin else None

    return (program,) + wait_for(
        "the picture drawn for scale %s on the screen (not a 1x window scaled up)"
        % scaled.scale, found, timeout=30, interval=0.5)


@drawn_at_scale
def test_the_picture_is_the_artwork_drawn_for_the_scale(scaled, desktop, launch):
    from PIL import Image

    _, shot, origin = launch_and_find(scaled, desktop, launch)
    drawn = picture(scaled.scale)
    # The sky between the title and the controls, where the picture shows alone.
    width = round(client_size()[0] * scaled.scale)
    top = round(box("lblTitle")[3] * scaled.scale)
    bottom = round(box("fraNumber")[1] * scaled.scale)
    area = (0, top, width, bottom)
    shown = shot.crop((origin[0], origin[1] + top, origin[0] + width, origin[1] + bottom))
    scaled_up = picture(1).resize(drawn.size, Image.BILINEAR)
    crisp, blurred = (mean_difference(shown, image.crop(area)) for image in (drawn, scaled_up))
    assert crisp < blurred, "the screen shows the 1x picture scaled up"
    assert crisp < 1.5


@drawn_at_scale
def test_each_focus_cue_is_seen_at_the_scale(scaled, desktop, launch):
    # Tab takes the focus from Quit to the first option, Shift+Tab back. Each one's cue, in the
    # output's own pixels, 3:1 as a change and against what is beside it. (The first frame
    # can come before the compositor activates the window, and so show no focus at all.)
    _, at_start, (x, y) = launch_and_find(scaled, desktop, launch)

    def shown(screen, name):
        left, top, right, bottom = (round(v * scaled.scale) for v in box(name))
        return screen.crop((x + left, y + top, x + right, y + bottom))

    def changed_since(before):
        """The controls that the screen shows otherwise than `before`, and the screen."""
        screen = scaled.screen(desktop)
        return [name for name in window_table()["controls"]
                if shown(screen, name) != shown(before, name)], screen

    def once_changed(before, *names):
        def changed():
            names_changed, screen = changed_since(before)
            return screen if set(names) <= set(names_changed) else None
        return changed

    # Under the dark scheme its user chose: the display box keeps the scheme's colours.
    assert contrast(shown(at_start, "txtDisp").getpixel((3, 3)), (255, 255, 255)) > 10
    desktop.keys("Tab")
    on_option = wait_for("the focus on the first option", once_changed(at_start, "opt1"),
                         interval=0.2)
    desktop.keys("shift+Tab")
    # Both the option's cue gone and Quit's drawn: where the focus went instead, or whether it
    # went at all, is what the screen shows changed.
    on_quit = wait_for("the focus back on Quit", once_changed(on_option, "opt1", "cmdQuit"),
                       interval=0.2, seen=lambda: "changed: %s" % changed_since(on_option)[0])
    for name, focused, unfocused in (("cmdQuit", on_quit, on_option),
                                     ("opt1", on_option, on_quit)):
        cue = FocusCue(shown(focused, name), shown(unfocused, name))
        assert cue.seen(), (name, cue)


# Whether a window's client area (x, y, width, height) fills what a state gives it on an
# output of `width` x `height`, less the shell's bar and the frame's title.
STATE_TAKEN = {
    "maximised": lambda area, width, height: area[2] >= 0.95 * width and area[3] >= 0.8 * height,
    "fullscreen": lambda area, width, height: area == (0, 0, width, height),
    "tiled": lambda area, width, height: area[0] <= 0.05 * width
    and 0.4 * width <= area[2] <= 0.55 * width and area[3] >= 0.8 * height,
}


def the_keys_give_a_window_the_state(desktop, other_window, enter, state):
    """The state's keys, given to another program's window (through XWayland), make it take
    the state: where the program's window then keeps its place, the keys reached the
    compositor and it chose to keep the fixed window's size."""
    other = other_window("300x100+40+40")
    wait_for("the other window to have the focus", lambda: desktop.focused_window() == other)
    enter(desktop)
    root = desktop.x.geometry(desktop.x.root.id)
    wait_for("the other window %s" % state,
             lambda: STATE_TAKEN[state](desktop.x.geometry(other), root[2], root[3]),
             timeout=5.0, interval=0.2, seen=lambda: "it at %s" % (desktop.x.geometry(other),))
    desktop.x.close_window(other)
    wait_for("the other window closed", lambda: desktop.x.geometry(other) is None)


@drawn_at_scale
@pytest.mark.parametrize("state", ["maximised", "fullscreen", "tiled"])
def test_the_desktops_states_end_nothing_and_leave_the_form_at_its_place(scaled, desktop, launch,
                                                                        other_window, state):
    # Natively the window is the desktop's to maximise, fullscreen or tile: the form must
    # show whole where the state puts it, come back to its place after it, its controls as
    # they were (KWin, leaving fullscreen, offered a size without its title bar, which cut
    # off the bottom row), and the program never end on a protocol error.
    enter, leave, where = scaled.states[state]
    if where == "kept":
        the_keys_give_a_window_the_state(desktop, other_window, enter, state)
    program, _, shown = launch_and_find(scaled, desktop, launch)

    def settled():  # the same controls twice, half a second apart
        first = scaled.screen(desktop)
        time.sleep(0.5)
        second = scaled.screen(desktop)
        return second if not controls_changed(first, second, shown, scaled.scale) else None

    before = wait_for("the form's controls settled", settled, timeout=10.0)
    drawn = picture(scaled.scale)
    left, top, width, height = scaled.output(desktop)
    form = tuple(round(v * scaled.scale) for v in client_size())
    expected = shown if where == "kept" else (left + (width - form[0]) // 2,
                                               top + (height - form[1]) // 2)

    def form_at():
        return find_picture(scaled.screen(desktop), drawn, scaled.scale)

    def where_expected():  # within a pixel's rounding at the scale
        at = form_at()
        return at is not None and all(abs(a - b) <= 2 for a, b in zip(at, expected))

    enter(desktop)
    if where == "kept":
        allow(1.0)  # what a compositor that took the state would have shown by then
    wait_for("the form whole at %s while %s" % (expected, state), where_expected, timeout=5.0,
             interval=0.2, seen=lambda: "it at %s" % (form_at(),))
    assert program.poll() is None, "the program ended"
    if leave:
        leave(desktop)
    wait_for("the form back at its place", lambda: form_at() == shown, timeout=5.0,
             interval=0.2, seen=lambda: "it at %s" % (form_at(),))

    def changed():
        return controls_changed(before, scaled.screen(desktop), shown, scaled.scale)

    wait_for("the controls as they were", lambda: not changed(), timeout=5.0, interval=0.2,
             seen=lambda: "%s changed" % changed())
    assert program.poll() is None, "the program ended"


@on(GNOME_SHELL_AT_1_5)
def test_a_minimised_native_window_comes_back_by_the_shells_switcher(scaled, desktop, launch):
    """No native Wayland window can undo its own minimise (xdg-shell has no such request):
    GNOME Shell's Super+H hides it for real, and Alt+Tab brings it back, as any window."""
    program, _, shown = launch_and_find(scaled, desktop, launch)
    drawn = picture(scaled.scale)

    def form_at():
        return find_picture(scaled.screen(desktop), drawn, scaled.scale)

    # Again, as a user presses it, where the shell had not yet given the new window the
    # focus (seen on 2 cores under the sanitizers).
    for _ in range(3):
        desktop.keys("super+h")
        try:
            wait_for("the window hidden", lambda: form_at() is None, timeout=5.0,
                     interval=0.2)
            break
        except TimedOut:
            continue
    assert form_at() is None, "Super+H did not hide the window"
    for _ in range(3):  # as a user tries again when the shell missed the keys
        desktop.run("xdotool", "keydown", "alt", "key", "Tab", "sleep", "1", "keyup", "alt",
                    env=desktop.input_env)
        try:
            wait_for("the window back at its place", lambda: form_at() == shown, timeout=5.0,
                     interval=0.2, seen=lambda: "it at %s" % (form_at(),))
            break
        except TimedOut:
            continue
    assert form_at() == shown, "Alt+Tab did not bring the window back"
    assert program.poll() is None, "the program ended"


@on(MUTTER_AT_1_5)
def test_it_draws_natively_at_the_outputs_scale(desktop, launch):
    """Nested, mutter shows its output in a window of the output's size in the layout, so
    the screen cannot tell the drawing's scale; the program's own Wayland connection does: a
    native client whose buffers are 1.5 times its size or more (Qt 6.4 draws at twice it,
    which mutter scales down; Qt 6.8 at 1.5, as the fractional-scale protocol asks). Through
    XWayland it would draw at 1, scaled up."""
    program = launch(env={"WAYLAND_DEBUG": "client"})

    def buffer_widths():
        # libwayland 1.21 names an object wl_buffer@N, 1.23 wl_buffer#N.
        return [int(width) for width in re.findall(
            r"create_buffer\(new id wl_buffer[@#]\d+, \d+, (\d+), \d+,", program.stderr())]

    # A program through XWayland connects to Wayland only to ask the outputs' scale, and
    # draws into no buffer there.
    widths = wait_for("a buffer drawn on Wayland, as a native client draws", buffer_widths,
                      timeout=15, interval=0.2)
    assert max(widths) >= round(1.5 * client_size()[0]), \
        "a native Wayland client drawing at less than the output's scale: %s" % widths


@on(KWIN_AT_2)
def test_kwin_draws_the_frame_itself(scaled, desktop, launch):
    """KWin frames a window that asks it to (xdg-decoration): its own title bar, with its
    minimise beside the close button, not the program's, which has the close button only."""
    _, shot, (x, y) = launch_and_find(scaled, desktop, launch)
    width = round(client_size()[0] * scaled.scale)
    bar = round(own_title_bar()[0] * scaled.scale)
    strip = shot.crop((x + width - 200, y - bar * 2 // 3, x + width, y - bar // 3))
    assert buttons_in(strip) == 2, "not KWin's frame"


@on(GNOME_SHELL_AT_1_5)
def test_a_right_click_on_its_own_title_bar_opens_the_shells_window_menu(scaled, desktop,
                                                                         launch):
    """GNOME Shell frames no window: the program's own title bar offers the shell's window
    menu, as GTK's does."""
    program, before, (x, y) = launch_and_find(scaled, desktop, launch)
    # A point of the title bar left of the title, in the layout's coordinates.
    point = (round(x / scaled.scale) + 40, round(y / scaled.scale) - own_title_bar()[0] // 2)
    below = tuple(round(v * scaled.scale) for v in (point[0], point[1] + 5, point[0] + 150,
                                                     point[1] + 150))
    # The shell opens it only while the button that asked is still down, as a hand holds it.
    screen = desktop.to_screen(*point)
    desktop.run("xdotool", "mousemove", "--sync", str(screen[0]), str(screen[1]), "mousedown",
                "3", "sleep", "0.3", "mouseup", "3", env=desktop.input_env)

    def menu_shown():
        return mean_difference(scaled.screen(desktop).crop(below), before.crop(below)) > 20

    wait_for("the shell's window menu below the pointer", menu_shown, timeout=5.0,
             interval=0.2)
    desktop.keys("Escape")
    wait_for("the menu gone", lambda: not menu_shown(), timeout=5.0, interval=0.2)
    assert program.poll() is None, "the program ended"
