"""The real program under the colour schemes users set: the standard one (a bare window
manager, Qt's own colours); KDE Plasma with Breeze Dark and with a high-contrast scheme (the
colours Qt reads from kdeglobals); GNOME with Adwaita-dark (through Qt's GTK platform theme),
on X11 and on Wayland (through XWayland, unscaled); and GNOME with its high-contrast switch
on (which Qt 6.4 does not follow: the look is GNOME's standard one). What is drawn on the
options' fixed white fill must still be seen there: the selector's circle and the dot of a
selected option at least 3:1 against it, as WCAG asks of what is not text, and the captions
4.5:1; and the focus cue of each kind of control must be seen, 3:1 as a change
from the unfocused look and against what lies beside it."""

import pytest

from harness.base import wait_for
from harness.contrast import FocusCue, contrast, strongest
from harness.program_window import box, selector, wait_until_shown
from harness.colour_schemes import (adwaita_dark, breeze_dark, gnome_high_contrast,
                                    kde_high_contrast)
from harness.wayland import MutterWaylandSession
from harness.x11 import KWIN, MUTTER, OPENBOX, XSession

WHITE = (255, 255, 255)


# Each scheme's session, and whether its display box (which keeps the scheme's colours) is
# dark.
SCHEMES = {
    "standard": (lambda: XSession(OPENBOX), False),
    "KDE Breeze Dark": (lambda: XSession(KWIN, scheme=breeze_dark), True),
    "KDE high contrast": (lambda: XSession(KWIN, scheme=kde_high_contrast), True),
    "GNOME Adwaita-dark": (lambda: XSession(MUTTER, scheme=adwaita_dark), True),
    "GNOME Wayland Adwaita-dark": (lambda: MutterWaylandSession(scheme=adwaita_dark), True),
    "GNOME high contrast": (lambda: XSession(MUTTER, scheme=gnome_high_contrast), False),
}


@pytest.fixture(scope="module", params=list(SCHEMES), ids=list(SCHEMES))
def desktop(request):
    make, dark = SCHEMES[request.param]
    with make() as session:
        session.dark = dark
        yield session


@pytest.fixture
def region(desktop, launch):
    """Part of the launched program's client area, as the screen shows it now."""
    launch()
    x, y = wait_until_shown(desktop, desktop.wait_for_window("Kestrovel"))

    def shown(left, top, right, bottom):
        return desktop.screen_image().crop((x + left, y + top, x + right, y + bottom))

    return shown


def test_the_scheme_is_the_one_chosen(desktop, region):
    # The display box keeps its kind's standard colours: the scheme's own.
    centre = region(*box("txtDisp")).getpixel((3, 3))
    assert (contrast(centre, WHITE) > 10) == desktop.dark, centre


# Under mutter on X11, xdotool's click or Space on an option at times loses its release, and
# the option stays pressed, unselected: the dot is measured on the other desktops.
@pytest.mark.parametrize("desktop", ["standard", "KDE Breeze Dark", "KDE high contrast"],
                         indirect=True)
def test_selectors_and_captions_read_on_the_white_fill(desktop, region):
    x, y = selector("opt3")
    unselected = region(x - 7, y - 7, x + 8, y + 8)
    assert strongest(unselected, WHITE) >= 3.0, "the circle"
    desktop.keys("Tab", "Right", "Right", "space")

    def dot():
        return contrast(region(x, y, x + 1, y + 1).getpixel((0, 0)), unselected.getpixel((7, 7)))

    # Drawn once the click has been handled, 3:1 or more against the empty selector.
    wait_for("the selected option's dot", lambda: dot() >= 3.0,
             seen=lambda: "a contrast of %.2f" % dot())
    left, top, right, bottom = box("opt3")
    assert strongest(region(left + 16, top, right, bottom), WHITE) >= 4.5, "the caption"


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
