"""The real program on Wayland sessions whose compositor scales its outputs, as KDE's and
GNOME's do at 200 % or 150 %: there the program runs as a native Wayland client, drawn at the
output's scale, since through XWayland the compositor would scale up a 1x window. The test
tells the two apart by the picture on the screen: the artwork drawn for that scale, or the
1x artwork scaled up."""

import time

import pytest

from harness.base import wait_for
from harness.program_window import box, client_size, find_picture, picture
from harness.wayland import GnomeShellSession, KWinWaylandSession, MutterWaylandSession


class Scaled:
    """A session whose compositor scales its outputs by `scale`; `screen(session)` is the
    picture of its outputs at their own pixels, `maximise(session)` maximises the focused
    window as a user does by the desktop's shortcut."""

    def __init__(self, name, session, scale, screen, maximise):
        self.name = name
        self.session = session
        self.scale = scale
        self.screen = screen
        self.maximise = maximise


KWIN_AT_2 = Scaled("kwin-2", lambda: KWinWaylandSession(scale=2), 2,
                   screen=lambda session: session.screen_image(),
                   maximise=lambda session: session.run_shortcut("Window Maximize"))
# GNOME's fractional scaling; GNOME Shell's own screenshot takes its framebuffer.
GNOME_SHELL_AT_1_5 = Scaled("gnomeshell-1.5", lambda: GnomeShellSession(scale=1.5), 1.5,
                            screen=lambda session: session.framebuffer_image(),
                            maximise=lambda session: session.keys("super+Up"))
MUTTER_AT_1_5 = Scaled("mutter-1.5", lambda: MutterWaylandSession(scale=1.5), 1.5,
                       screen=None, maximise=None)
drawn_at_scale = pytest.mark.parametrize("scaled", [KWIN_AT_2, GNOME_SHELL_AT_1_5],
                                         ids=lambda s: s.name, scope="module")


@pytest.fixture(scope="module")
def desktop(scaled):
    with scaled.session() as session:
        yield session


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
def test_the_desktops_maximise_leaves_it_running_at_its_size(scaled, desktop, launch):
    # Natively the window is the desktop's to maximise; a fixed-size window must neither
    # grow nor end on a protocol error.
    program, _, shown = launch_and_find(scaled, desktop, launch)
    scaled.maximise(desktop)
    time.sleep(1.0)
    assert program.poll() is None, "the program ended"
    assert find_picture(scaled.screen(desktop), picture(scaled.scale), scaled.scale) == shown


@pytest.mark.parametrize("scaled", [MUTTER_AT_1_5], ids=lambda s: s.name, scope="module")
def test_it_draws_natively_at_twice_its_size(desktop, launch):
    """Nested, mutter shows its output in a window of the output's size in the layout, so
    the screen cannot tell the drawing's scale; the program's own Wayland connection does: a
    native client drawing at twice its size, which mutter scales down to 1.5 (through
    XWayland it would draw at 1, scaled up)."""
    program = launch(env={"WAYLAND_DEBUG": "client"})

    def surface_requests():
        return [line for line in program.stderr().splitlines() if "-> wl_surface@" in line]

    # Until a frame is committed, or the program has connected to Wayland for nothing more
    # than to ask the outputs' scale, and gone on through XWayland.
    try:
        wait_for("a frame committed on Wayland",
                 lambda: any(".commit()" in line for line in surface_requests()), timeout=15,
                 interval=0.2)
    except AssertionError:
        pass
    requests = surface_requests()
    assert requests, "not a native Wayland client"
    assert any("set_buffer_scale(2)" in line for line in requests), \
        "a native Wayland client not drawing at twice its size"
