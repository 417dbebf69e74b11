"""The real program under the colour schemes users set: the standard one (a bare window
manager, Qt's own colours); KDE Plasma with Breeze Dark and with a high-contrast scheme (the
colours Qt reads from kdeglobals); GNOME with Adwaita-dark (through Qt's GTK platform theme),
on X11 and on Wayland (through XWayland, unscaled); and GNOME with its high-contrast switch
on (which Qt 6.4 does not follow, and the program follows itself). Every caption must
read 4.5:1 on what it is drawn on, and the title on the picture behind it; what is drawn on
the options' fixed white fill must still be seen there, the selector's circle and the dot of
a selected option at least 3:1 against it, as WCAG asks of what is not text; and the focus
cue of each kind of control must be seen, 3:1 as a change from the unfocused look and against what lies beside it."""

import collections

import pytest

from harness.base import wait_for
from harness.colour_schemes import (adwaita_dark, breeze_dark, gnome_high_contrast,
                                    kde_high_contrast, turn_gnome_high_contrast)
from harness.contrast import FocusCue, commonest, contrast, ink_over, strongest
from harness.program_window import box, picture, selector, wait_until_active
from harness.wayland import MutterWaylandSession
from harness.x11 import KWIN, MUTTER, OPENBOX, XSession

WHITE = (255, 255, 255)


class Scheme:
    """A colour scheme a user has set: the session that has it, and whether its display box
    (which keeps the scheme's colours) is dark, as `dark` on the session."""

    def __init__(self, name, make, dark):
        self.name = name
        self.make = make
        self.dark = dark

    def session(self):
        session = self.make()
        session.dark = self.dark
        return session


SCHEMES = {scheme.name: scheme for scheme in [
    Scheme("standard", lambda: XSession(OPENBOX), False),
    Scheme("KDE Breeze Dark", lambda: XSession(KWIN, scheme=breeze_dark), True),
    Scheme("KDE high contrast", lambda: XSession(KWIN, scheme=kde_high_contrast), True),
    Scheme("GNOME Adwaita-dark", lambda: XSession(MUTTER, scheme=adwaita_dark), True),
    Scheme("GNOME Wayland Adwaita-dark", lambda: MutterWaylandSession(scheme=adwaita_dark), True),
    Scheme("GNOME high contrast", lambda: XSession(MUTTER, scheme=gnome_high_contrast), False),
]}


def under(*names, marks=lambda name: ()):
    """The mark of a test under the schemes of these names, each with its `marks(name)`, one
    session of each shared by the tests."""
    return pytest.mark.parametrize(
        "desktop", [pytest.param(SCHEMES[name], id=name, marks=marks(name)) for name in names],
        indirect=True, scope="module")


under_every_scheme = under(*SCHEMES)


@pytest.fixture
def region(desktop, launch):
    """Part of the launched program's client area, as the screen shows it now."""
    launch()
    x, y = wait_until_active(desktop, desktop.wait_for_window("Kestrovel"))

    def shown(left, top, right, bottom):
        return desktop.screen_image().crop((x + left, y + top, x + right, y + bottom))

    return shown


@under_every_scheme
def test_the_scheme_is_the_one_chosen(desktop, region):
    # The display box keeps its kind's standard colours: the scheme's own.
    centre = region(*box("txtDisp")).getpixel((3, 3))
    assert (contrast(centre, WHITE) > 10) == desktop.dark, centre


@under_every_scheme
def test_captions_the_title_and_the_circles_read(desktop, region):
    # Text 4.5:1 on what it is drawn on: each button's caption on its face, an option's on
    # its fill, the title on the picture behind it; an option's circle 3:1 on the fill.
    def caption_contrast(name):
        left, top, right, bottom = box(name)
        face = region(left + 4, top + 4, right - 4, bottom - 4)
        return strongest(face, commonest(face))

    captions = {name: caption_contrast(name) for name in ("cmdRoll", "cmdQuit", "opt3")}
    assert all(value >= 4.5 for value in captions.values()), captions
    title = box("lblTitle")
    assert ink_over(region(*title), picture().crop(title)) >= 4.5, "the title"
    x, y = selector("opt3")
    assert strongest(region(x - 7, y - 7, x + 8, y + 8), WHITE) >= 3.0, "the circle"


def outline_contrast(region, name):
    """How a control's commonest edge colour reads against its face."""
    left, top, right, bottom = box(name)
    shown = region(left, top, right, bottom)
    width, height = shown.size
    edge = collections.Counter(
        [shown.getpixel((x, y)) for x in range(2, width - 2) for y in (0, height - 1)]
        + [shown.getpixel((x, y)) for y in range(2, height - 2) for x in (0, width - 1)]
    ).most_common(1)[0][0]
    return contrast(edge, commonest(shown.crop((3, 3, width - 3, height - 3))))


# GNOME's switch, followed: Qt's classic controls in GTK's high-contrast colours, whose edges
# are drawn black. Fusion's, derived from the window colour, read 2:1 on their faces.
@under("GNOME high contrast")
def test_the_high_contrast_switch_outlines_the_buttons_and_the_box(desktop, region):
    outlines = {name: outline_contrast(region, name) for name in ("cmdRoll", "txtDisp")}
    assert all(value >= 3.0 for value in outlines.values()), outlines


# Turned while the program runs, the switch is followed at once, as GTK's windows follow it;
# the program read it only at its start.
@under("GNOME high contrast")
def test_the_high_contrast_switch_is_followed_while_it_runs(desktop, region):
    def outlined():
        return outline_contrast(region, "cmdRoll") >= 3.0

    assert outlined()
    try:
        turn_gnome_high_contrast(desktop, False)
        wait_for("the outlines gone with the switch", lambda: not outlined(), timeout=3.0,
                 seen=lambda: "a contrast of %.2f" % outline_contrast(region, "cmdRoll"))
    finally:
        turn_gnome_high_contrast(desktop, True)
    wait_for("the outlines back with the switch", outlined, timeout=3.0,
             seen=lambda: "a contrast of %.2f" % outline_contrast(region, "cmdRoll"))


# Under mutter, xdotool's Space on an option at times (once in some hundred runs) loses its
# release, and the option stays pressed, unselected.
LOSES_A_RELEASE = pytest.mark.xfail(strict=False, reason="mutter at times loses the release "
                                    "of xdotool's Space on an option")


@under(*SCHEMES, marks=lambda name: LOSES_A_RELEASE if name.startswith("GNOME") else ())
def test_a_selected_options_dot_and_a_rolls_line_read(desktop, region):
    x, y = selector("opt3")
    empty = region(x, y, x + 1, y + 1).getpixel((0, 0))
    desktop.keys("Tab", "Right", "Right", "space")

    def dot():
        return contrast(region(x, y, x + 1, y + 1).getpixel((0, 0)), empty)

    # Drawn once the key has been handled, 3:1 or more against the empty selector.
    wait_for("the selected option's dot", lambda: dot() >= 3.0,
             seen=lambda: "a contrast of %.2f" % dot())
    # Then d2, and Roll: the line 4.5:1 on the box's own colour.
    left, top, right, bottom = box("txtDisp")
    blank = region(left, top, right, bottom)
    desktop.keys("Tab", "space", "Tab", "space")
    wait_for("a line in the box", lambda: region(left, top, right, bottom) != blank)
    line = region(left + 4, top + 4, right - 4, bottom - 4)
    assert strongest(line, commonest(line)) >= 4.5, "the box's line"


@under_every_scheme
def test_each_focus_cue_is_seen(desktop, region):
    # Quit has the focus at start; Tab takes it to the first option of each group, then Roll.
    # Each control's picture with the focus against its picture at start, or with the focus
    # gone for Quit.
    controls = ("cmdQuit", "opt1", "optD2", "cmdRoll")

    def shown():
        return {name: region(*box(name)) for name in controls}

    pictures = [shown()]
    for step, name in enumerate(controls[1:]):
        left = controls[step]  # the control the focus leaves
        desktop.keys("Tab")
        wait_for("the focus moved from %s to %s" % (left, name),
                 lambda: all(shown()[moved] != pictures[step][moved] for moved in (left, name)))
        pictures.append(shown())
    cues = {"cmdQuit": FocusCue(pictures[0]["cmdQuit"], pictures[1]["cmdQuit"])}
    for step, name in enumerate(controls[1:], start=1):
        cues[name] = FocusCue(pictures[step][name], pictures[0][name])
    for name, cue in cues.items():
        assert cue.seen(), (name, cue)
