"""The real program on Wayland sessions whose compositor scales its outputs, as KDE's and
GNOME's do at 200 % or 150 %: there the program runs as a native Wayland client, drawn at the
output's scale, since through XWayland the compositor would scale up a 1x window. The test
tells the two apart by the picture on the screen: the artwork drawn for that scale, or the
1x artwork scaled up."""

import threading
import time
import unittest

from desktop.base import wait_until
from desktop.wayland import GnomeShellSession, KWinWaylandSession, MutterWaylandSession
from program_window import box, client_size, find_picture, picture
from session_test import SessionTest


def mean_difference(a, b):
    """The mean difference of two RGB images of one size, per channel, 0 to 255."""
    from PIL import ImageChops, ImageStat

    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


class ScaledPicture:
    """For a session whose compositor scales its outputs by SCALE, and maximises the focused
    window by `maximise()`, as a user would by the desktop's shortcut."""

    SCALE = None

    def screen(self):
        return self.desktop.screen_image()

    def launch_and_find(self, drawn):
        """Launches the program; where `drawn` shows on the screen."""
        self.launch()
        try:
            return wait_until(lambda: find_picture(self.screen(), drawn, self.SCALE),
                              timeout=30, interval=0.5)
        except TimeoutError:
            self.fail("no picture drawn for scale %s on the screen: a 1x window scaled up?"
                      % self.SCALE)

    def test_the_picture_is_the_artwork_drawn_for_the_scale(self):
        from PIL import Image

        drawn = picture(self.SCALE)
        origin = self.launch_and_find(drawn)
        shot = self.screen()
        # The sky between the title and the controls, where the picture shows alone.
        width = round(client_size()[0] * self.SCALE)
        top = round(box("lblTitle")[3] * self.SCALE)
        bottom = round(box("fraNumber")[1] * self.SCALE)
        area = (0, top, width, bottom)
        shown = shot.crop((origin[0], origin[1] + top, origin[0] + width, origin[1] + bottom))
        scaled_up = picture(1).resize(drawn.size, Image.BILINEAR)
        crisp, blurred = (mean_difference(shown, image.crop(area)) for image in (drawn, scaled_up))
        self.assertLess(crisp, blurred, "the screen shows the 1x picture scaled up")
        self.assertLess(crisp, 1.5)

    def test_the_desktops_maximise_leaves_it_running_at_its_size(self):
        # Natively the window is the desktop's to maximise; a fixed-size window must neither
        # grow nor end on a protocol error.
        drawn = picture(self.SCALE)
        shown = self.launch_and_find(drawn)
        self.maximise()
        time.sleep(1.0)
        self.assertIsNone(self.process.poll(), "the program ended")
        self.assertEqual(find_picture(self.screen(), drawn, self.SCALE), shown)


class KWinAtScale2Test(ScaledPicture, SessionTest):
    SCALE = 2

    @classmethod
    def make_session(cls):
        return KWinWaylandSession(scale=2)

    def maximise(self):
        self.desktop.run("dbus-send", "--session", "--print-reply",
                         "--dest=org.kde.kglobalaccel", "/component/kwin",
                         "org.kde.kglobalaccel.Component.invokeShortcut",
                         "string:Window Maximize")


class GnomeShellAtScale1_5Test(ScaledPicture, SessionTest):
    """GNOME's fractional scaling, the picture as GNOME Shell's own screenshot takes it, at
    the output's pixels."""

    SCALE = 1.5

    @classmethod
    def make_session(cls):
        return GnomeShellSession(scale=1.5)

    def screen(self):
        return self.desktop.framebuffer_image()

    def maximise(self):
        self.desktop.keys("super+Up")


class MutterAtScale1_5Test(SessionTest):
    """GNOME's fractional scaling. Nested, mutter shows its output in a window of the
    output's size in the layout, so the screen cannot tell the drawing's scale; the program's
    own Wayland connection does: a native client drawing at twice its size, which mutter
    scales down to 1.5 (through XWayland it would draw at 1, scaled up)."""

    @classmethod
    def make_session(cls):
        return MutterWaylandSession(scale=1.5)

    def test_it_draws_natively_at_twice_its_size(self):
        told = []
        self.launch(env={"WAYLAND_DEBUG": "client"})
        reader = threading.Thread(target=lambda: told.extend(self.process.stderr))
        reader.start()
        # Until a frame is committed, or the program has connected to Wayland for nothing more
        # than to ask the outputs' scale, and gone on through XWayland.
        try:
            wait_until(lambda: any("-> wl_surface@" in line and ".commit()" in line
                                   for line in list(told)), timeout=15, interval=0.2)
        except TimeoutError:
            pass
        self.end_process()
        reader.join()
        requests = [line for line in told if "-> wl_surface@" in line]
        self.assertTrue(requests, "not a native Wayland client")
        self.assertTrue(any("set_buffer_scale(2)" in line for line in requests),
                        "a native Wayland client not drawing at twice its size")


if __name__ == "__main__":
    unittest.main()
