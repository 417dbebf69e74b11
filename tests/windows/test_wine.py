"""kestrovel.exe, the Windows build, under Wine: on an X desktop under openbox, where Wine
hands its windows to the window manager, and on Wine's own desktop, where Windows' rules for
the foreground window hold. Launched plainly; nothing activates the window from outside."""

import os
import re

import pytest

from harness.base import MissingTool, wait_for
from harness.contrast import FocusCue, commonest, contrast, ink_over, strongest
from harness.program import TITLE, Program, end_as_a_user_does
from harness.program_window import (TEN_FACES_OF_A_D100, box, click, display_text, find_picture,
                                    picture, selector, window_table)
from harness.wine import (FONT_FOLDERS, HIGH_CONTRAST_BLACK, WINE_FONT_FOLDER, WineDesktop,
                          host_faces)

# The face the program carries for its title where Century Gothic is missing, and the title
# as the description gives it: "Kestrovel" at 14.25 points, 19 pixels at 96 dpi.
STAND_IN_FACE = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-bold.otf"
TITLE_PIXELS = 19

EXE = os.environ.get("KESTROVEL_WINDOWS_EXE", "")
WINDOW_STYLES = os.environ.get("KESTROVEL_WINDOW_STYLES", "")
# From the Windows headers.
WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_SYSMENU = 0x40000, 0x20000, 0x10000, 0x80000
WS_EX_TOOLWINDOW, WS_EX_APPWINDOW = 0x80, 0x40000
# On a Windows without Office, which has no face of Century Gothic's kind (Wine shows the
# host's fonts, so those of that kind are hidden).
GOTHIC_FACES = ("Century Gothic", "URW Gothic", "TeX Gyre Adventor")


def on_wine(**settings):
    """Wine's desktop with `settings` (WineSession's), once the build has made the program."""
    return WineDesktop("a Windows build of kestrovel.exe (KESTROVEL_WINDOWS_EXE)",
                       (EXE, WINDOW_STYLES), **settings)


DESKTOP = on_wine()


def is_ink(colour):
    """A pixel of a caption's text on the options' white fill."""
    return sum(colour) < 3 * 160


def wait_for_picture(desktop):
    image = picture()
    return wait_for("the window's picture on the screen",
                    lambda: find_picture(desktop.screen_image(), image), timeout=30,
                    interval=0.5)


def windows_view(desktop):
    """The program's window as Windows sees it: its style, its extended style, and the
    places of its frame and its client area on the screen; None while Windows has no such
    window."""
    seen = re.fullmatch(r"style=(0x[0-9a-f]+) exstyle=(0x[0-9a-f]+) place=(-?\d+),(-?\d+) "
                        r"client=(-?\d+),(-?\d+)\s*",
                        desktop.run("wine", WINDOW_STYLES, TITLE, check=False).stdout)
    if seen is None:
        return None
    style, exstyle, x, y, client_x, client_y = seen.groups()
    return (int(style, 16), int(exstyle, 16), (int(x), int(y)),
            (int(client_x), int(client_y)))


class WineWindow:
    """The program under Wine, started; its client area's top-left corner is where its
    picture shows (Wine draws the frame of a tool window itself, inside the X window)."""

    def __init__(self, desktop, wine):
        self.desktop = desktop
        self.program = wine(EXE)
        self.id = desktop.wait_for_window("Kestrovel", timeout=30)
        self.origin = wait_for_picture(desktop)

    def click(self, name):
        click(self.desktop, self.origin, name)

    def windows_view(self):
        """The window as Windows sees it: its style, its extended style, its frame's place."""
        return windows_view(self.desktop)[:3]


# What Wine itself writes to standard error: its debug channels' lines (fixme:, err:...).
WINES_OWN_LINES = [r"[0-9a-f]{4}:(fixme|err|warn|trace):.*"]


@pytest.fixture
def wine(desktop):
    """Starts a Windows program under Wine in the session; after the test, each still
    running is ended as a user ends it (once, under load, the next test's program showed no
    window for 30 s after one was killed)."""
    started = []

    def start(*arguments):
        started.append(Program(desktop, ["wine", *arguments], expected=WINES_OWN_LINES))
        return started[-1]

    yield start
    end_as_a_user_does(desktop, started)
    faults = list(filter(None, (run.fault_at_end() for run in started)))
    assert not faults, "; ".join(faults)


@pytest.fixture
def window(desktop, wine):
    return WineWindow(desktop, wine)


def test_a_fixed_tool_window_with_its_picture(window):
    style, exstyle, _ = window.windows_view()
    assert exstyle & WS_EX_TOOLWINDOW, "a tool window: no taskbar button"
    assert not exstyle & WS_EX_APPWINDOW
    assert style & WS_SYSMENU, "a close button"
    assert not style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), "no minimise or maximise"
    assert not style & WS_THICKFRAME, "no sizing border"


def test_quits_focus_frame_is_seen(desktop, window):
    # Quit has the focus from the start and shows it by a solid frame (Windows' own dotted one
    # is half gaps), 3:1 as a change and against what is beside it; a click on Roll takes
    # it away.
    left, top, right, bottom = box("cmdQuit")
    x, y = window.origin

    def quit_button():
        return desktop.screen_image().crop((left + x, top + y, right + x, bottom + y))

    focused = quit_button()
    click(desktop, window.origin, "cmdRoll")
    unfocused = wait_for("the focus to leave Quit", lambda: quit_button() != focused and
                         quit_button())
    cue = FocusCue(focused, unfocused)
    assert cue.seen(), cue


# Windows' display scales of 100, 125, 150 and 200 %.
at_every_scale = pytest.mark.parametrize("desktop",
                                         [on_wine(dpi=dpi) for dpi in (96, 120, 144, 192)],
                                         ids=lambda wine: "%ddpi" % wine.settings["dpi"],
                                         indirect=True)


class ScaledWindow:
    """The program at the session's scale, once drawn: a screenshot, and the places of its
    controls on it (their boxes in the window table are at 96 dpi)."""

    def __init__(self, desktop, wine):
        self.scale = desktop.dpi / 96
        wine(EXE)
        desktop.wait_for_window(TITLE, timeout=30)
        self.origin = wait_for("the window's client area, as Windows places it",
                               lambda: (windows_view(desktop) or [None] * 4)[3], timeout=30)
        self.shot = wait_for("the frames drawn", lambda: self.drawn(desktop.screen_image()),
                             timeout=30, interval=0.5)

    def drawn(self, shot):
        """The screenshot, once it shows the first frame's white fill inside its dark side
        (before the first paint, the window is black)."""
        left, top, _, bottom = self.box("fraNumber")
        middle = (top + bottom) // 2
        inside = shot.getpixel((left + round(4 * self.scale), middle))
        return shot if is_ink(shot.getpixel((left, middle))) and not is_ink(inside) else None

    def box(self, name):
        """A control's box on the screen: left, top, right, bottom."""
        return tuple(round(value * self.scale) + self.origin[index % 2]
                     for index, value in enumerate(box(name)))

    def dark_run(self, at, step):
        """From `at` inside a frame, the first run of dark pixels out along `step`: a side."""
        x, y = at
        while not is_ink(self.shot.getpixel((x, y))):
            x, y = x + step[0], y + step[1]
        length = 0
        while is_ink(self.shot.getpixel((x, y))):
            x, y, length = x + step[0], y + step[1], length + 1
        return length


@pytest.fixture
def scaled(desktop, wine):
    return ScaledWindow(desktop, wine)


def message_face(desktop, pixels):
    """Windows' message face (as Wine's GDI draws the message font of its settings), at
    `pixels`, from the host's font files or Wine's own."""
    from PIL import ImageFont

    said = desktop.run("wine", WINDOW_STYLES, "--message-face").stdout
    name = re.fullmatch(r"face=(.+?)\s*", said).group(1)
    faces = [ImageFont.truetype(path, pixels)
             for path, family in host_faces(FONT_FOLDERS + (WINE_FONT_FOLDER,)) if family == name]
    regular = [face for face in faces if face.getname()[1] == "Regular"]
    if not regular:
        raise MissingTool("the file of the message face %r" % name)
    return name, regular[0]


@at_every_scale
def test_the_frames_captions_are_in_windows_own_message_face(desktop, scaled):
    """Each frame's caption is as wide as Windows' message face makes it at 8 points, within
    3 pixels at 96 dpi (Wine 10 hints Tahoma up to 2.7 pixels wider at 120); the face Qt
    would take otherwise, the first it lists (C059, a serif), stands out by 6 pixels or more
    at 96 dpi."""
    pixels = 8 * desktop.dpi / 72  # not a whole number: the face is measured large, scaled
    name, face = message_face(desktop, 100)

    def caption_width(control):
        """The caption's width as shown, and as the face makes it; None where none shows."""
        left, top, right, _ = scaled.box(control)
        caption = window_table()["controls"][control]["caption"]
        # The caption's rows, clear of the frame's left and right sides; the row that the
        # frame's top side runs along beyond the caption is left out.
        inked = []
        for row in range(top, top + round(pixels) + 4):
            columns = [column for column in range(left + 3, right - 3)
                       if is_ink(scaled.shot.getpixel((column, row)))]
            if columns and max(columns) < right - 6:
                inked += columns
        ink_left, _, ink_right, _ = face.getbbox(caption)
        return (max(inked) + 1 - min(inked) if inked else None,
                (ink_right - ink_left) * pixels / 100)

    widths = {control: caption_width(control) for control in ("fraNumber", "fraDieType")}
    assert all(shown is not None and abs(shown - expected) <= 3 * scaled.scale
               for shown, expected in widths.values()), (name, widths)


@at_every_scale
def test_each_option_caption_ends_inside_its_box(scaled):
    # A pixel or more short of its edge.
    def fault(name):
        left, top, right, bottom = scaled.box(name)
        inked = [x for x in range(left, right) for y in range(top, bottom)
                 if is_ink(scaled.shot.getpixel((x, y)))]
        if not inked:
            return "no caption"
        return "its caption cut at its edge" if max(inked) >= right - 1 else None

    faults = {name: fault(name) for name in window_table()["controls"] if name.startswith("opt")}
    assert not any(faults.values()), {name: why for name, why in faults.items() if why}


@at_every_scale
def test_each_frames_sides_are_lines_of_one_width(scaled):
    inset = round(4 * scaled.scale)

    def side_widths(name):
        left, top, right, bottom = scaled.box(name)
        low = top + (bottom - top) * 3 // 4
        caption_bottom = top + round(16 * scaled.scale)
        return [scaled.dark_run((left + inset, low), (-1, 0)),
                scaled.dark_run((right - inset, low), (1, 0)),
                scaled.dark_run(((left + right) // 2, bottom - inset), (0, 1)),
                scaled.dark_run((right - 3 * inset, caption_bottom), (0, -1))]

    sides = {name: side_widths(name) for name in ("fraNumber", "fraDieType")}
    assert all(len(set(widths)) == 1 for widths in sides.values()), sides


def test_it_opens_where_windows_puts_a_new_window(desktop, wine):
    # Windows cascades new windows, so that a second instance does not cover the first; Wine
    # puts every one at the same place. Here it shows that the program leaves the place to
    # Windows rather than centring the window, as Qt's plugin does.
    said = desktop.run("wine", WINDOW_STYLES, "--default-place").stdout
    place = tuple(int(n) for n in re.fullmatch(r"place=(-?\d+),(-?\d+)\s*", said).groups())
    assert WineWindow(desktop, wine).windows_view()[2] == place


def test_rolls_give_valid_lines(desktop, window):
    for count, die, faces in (("opt3", "optD6", 6), ("opt10", "optd100", 100)):
        window.click(count)
        window.click(die)
        window.click("cmdRoll")
        line = display_text(desktop, window.origin)
        rolled = line.split(" : ")
        assert len(rolled) == int(count[3:]), line
        assert all(face.isdigit() and 1 <= int(face) <= faces for face in rolled), line


def test_quit_ends_the_program_normally(window):
    window.click("cmdQuit")
    assert window.program.ended_with() == 0


def test_closing_the_window_ends_the_program_normally(desktop, window):
    desktop.x.close_window(window.id)
    assert window.program.ended_with() == 0


def test_on_wines_own_desktop_quit_has_the_focus_and_space_ends_it(desktop, wine):
    program = wine("explorer", "/desktop=kestrovel,800x600", EXE)
    # Wine 8 titles it "... - Wine desktop", Wine 10 "... - Wine Desktop".
    wine_desktop = wait_for(
        "Wine's desktop shown",
        lambda: (desktop.x.visible_windows("kestrovel - Wine desktop")
                 + desktop.x.visible_windows("kestrovel - Wine Desktop")),
        timeout=30, seen=lambda: "the windows %s" % desktop.x.names_shown())[0]
    wait_for("Wine's desktop to have the focus",
             lambda: desktop.focused_window() == wine_desktop)
    wait_for_picture(desktop)  # the program's window, inside Wine's desktop
    desktop.keys("space")
    assert program.ended_with(timeout=15) == 0


@pytest.mark.parametrize("desktop", [on_wine(hidden_families=GOTHIC_FACES)],
                         ids=["no Gothic face"], indirect=True)
def test_the_title_is_drawn_in_the_programs_own_face(desktop, window):
    from PIL import ImageFont

    if not os.path.isfile(STAND_IN_FACE):
        raise MissingTool("fonts-texgyre")
    shot, artwork = desktop.screen_image(), picture()
    left, top, right, bottom = box("lblTitle")
    x, y = window.origin
    # The title's ink: what differs from the picture in the label's box.
    inked = [column for column in range(left, right) for row in range(top, bottom)
             if sum(abs(a - b) for a, b in zip(shot.getpixel((x + column, y + row)),
                                               artwork.getpixel((column, row)))) > 150]
    assert inked, "no title shown"
    ink_left, _, ink_right, _ = ImageFont.truetype(STAND_IN_FACE, TITLE_PIXELS).getbbox(TITLE)
    assert abs(max(inked) + 1 - min(inked) - (ink_right - ink_left)) <= 3


@pytest.mark.parametrize("desktop", [on_wine(colours=HIGH_CONTRAST_BLACK, themed=themed)
                                     for themed in (True, False)],
                         ids=["visual styles on", "visual styles off"], indirect=True)
def test_everything_reads_in_windows_high_contrast_black(desktop, window):
    x, y = window.origin

    def shown(name, inset=0):
        left, top, right, bottom = box(name)
        return desktop.screen_image().crop((x + left + inset, y + top + inset,
                                            x + right - inset, y + bottom - inset))

    focused = shown("cmdQuit")
    for name in ("opt10", "optd100", "cmdRoll"):
        window.click(name)
    wait_for("a line in the box", lambda: TEN_FACES_OF_A_D100.fullmatch(
        display_text(desktop, window.origin)))
    # Text 4.5:1 on what it is drawn on: each button's caption and the box's line on their
    # faces, an option's caption on its fill, the title on the picture behind it.
    def text_contrast(name):
        face = shown(name, inset=4)
        return strongest(face, commonest(face))

    texts = {name: text_contrast(name) for name in ("cmdRoll", "cmdQuit", "txtDisp", "opt10")}
    assert all(value >= 4.5 for value in texts.values()), texts
    assert ink_over(shown("lblTitle"), picture().crop(box("lblTitle"))) >= 4.5, "the title"
    # The circle of an option, and the dot of a selected one, 3:1 on the fill.
    for name in ("opt1", "opt10"):
        sx, sy = selector(name)
        circle = desktop.screen_image().crop((x + sx - 7, y + sy - 7, x + sx + 8, y + sy + 8))
        assert strongest(circle, commonest(shown(name))) >= 3.0, name
        if name == "opt10":
            assert contrast(circle.getpixel((7, 7)), commonest(shown(name))) >= 3.0, "the dot"
    # Quit's focus frame, as it was before the clicks took the focus away.
    cue = FocusCue(focused, shown("cmdQuit"))
    assert cue.seen(), cue
