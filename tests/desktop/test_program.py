"""The real kestrovel binary in a real X server with a window manager, driven from outside
as a user would drive it: xdotool for the mouse and keys, xclip for the clipboard, xprop
and xwininfo for what the window manager sees."""

import configparser
import os
import re
import tempfile
import unittest

from desktop_sessions import XSession, wait_until
from session_test import SessionTest

SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
PICTURE = os.path.join(SOURCE, "assets", "background.jpg")
DESKTOP_ENTRY = os.path.join(SOURCE, "packaging", "org.kestrovel.Kestrovel.desktop")

# Places in the client area, in pixels, from the window's description: an option's
# selector sits at the left of its box, vertically centred.
SELECTORS = {"opt10": (8 + 168 + 7, 360 + 48 + 8), "optd100": (232 + 168 + 7, 360 + 48 + 10),
             "opt3": (8 + 88 + 7, 360 + 24 + 8), "optD6": (232 + 96 + 7, 360 + 24 + 8)}
BUTTONS = {"cmdRoll": (8 + 40, 440 + 12), "cmdQuit": (376 + 40, 440 + 12),
           "txtDisp": (112 + 120, 440 + 9)}
TITLE = (16, 16, 16 + 433, 16 + 33)


class RealProgramTest(SessionTest):
    @classmethod
    def make_session(cls):
        return XSession()

    def setUp(self):
        self.launch()
        self.window = self.desktop.wait_for_window("Kestrovel")[0]
        wait_until(lambda: "IsViewable" in self.desktop.run("xwininfo", "-id", str(self.window)).stdout)
        self.origin = self.desktop.window_origin(self.window)

    def click(self, place):
        x, y = place
        self.desktop.run("xdotool", "mousemove", "--sync", str(self.origin[0] + x),
                   str(self.origin[1] + y), "click", "1")

    def keys(self, *keys):
        self.desktop.run("xdotool", "key", "--window", str(self.window), *keys)

    def display_text(self):
        """What the display box holds, read back the way a user copies it."""
        self.desktop.set_clipboard("nothing copied")
        self.click(BUTTONS["txtDisp"])
        self.keys("ctrl+a", "ctrl+c")
        return wait_until(lambda: (lambda t: t if t != "nothing copied" else None)(
            self.desktop.clipboard()))

    def property(self, name):
        return self.desktop.window_property(self.window, name)

    def test_window_is_a_fixed_utility_window_kept_out_of_the_taskbar(self):
        info = self.desktop.run("xwininfo", "-id", str(self.window)).stdout
        self.assertIn("Width: 466", info)
        self.assertIn("Height: 478", info)
        self.assertIn("_NET_WM_WINDOW_TYPE_UTILITY", self.property("_NET_WM_WINDOW_TYPE"))
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.property("_NET_WM_STATE"))
        hints = self.property("WM_NORMAL_HINTS")
        self.assertIn("minimum size: 466 by 478", hints)
        self.assertIn("maximum size: 466 by 478", hints)
        self.assertEqual(self.desktop.motif_functions(self.window) & (0x08 | 0x10), 0,
                         "no minimise or maximise")
        def icon_sizes():
            # xprop cuts a long property short unless told its length.
            icons = self.desktop.run("xprop", "-id", str(self.window), "-len", "1000000",
                                     "_NET_WM_ICON").stdout
            return sorted(int(size) for size in re.findall(r"Icon \((\d+) x \1\)", icons))

        wait_until(lambda: icon_sizes() == [16, 32, 48, 64, 128, 256])

    def test_its_class_ties_it_to_its_desktop_entry(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(DESKTOP_ENTRY)
        wm_class = re.findall(r'"([^"]*)"', self.property("WM_CLASS"))
        self.assertEqual(wm_class[1], entry["Desktop Entry"]["StartupWMClass"])

    def test_quit_ends_the_program(self):
        self.click(BUTTONS["cmdQuit"])
        self.assertEndsWith(0)

    def test_picture_fills_the_client_area_under_a_white_title(self):
        from PIL import Image

        with tempfile.TemporaryDirectory() as folder:
            shot_path = os.path.join(folder, "window.png")
            self.desktop.run("import", "-window", str(self.window), shot_path)
            shot = Image.open(shot_path).convert("RGB")
        picture = Image.open(PICTURE).convert("RGB")
        self.assertEqual(shot.size, (466, 478))

        def close(a, b):
            return all(abs(p - q) <= 12 for p, q in zip(a, b))

        # Away from the controls and the title, every pixel is the picture's own.
        for y in range(0, 478, 7):
            for x in range(0, 466, 7):
                if 16 <= y < 49 or y >= 358:
                    continue
                self.assertTrue(close(shot.getpixel((x, y)), picture.getpixel((x, y))),
                                "pixel %d,%d" % (x, y))
        # The title adds white letters straight onto the picture.
        def white(image):
            box = image.crop(TITLE)
            return sum(1 for p in box.getdata() if min(p) >= 250)

        self.assertGreater(white(shot), white(picture) + 100)

    def test_roll_shows_ten_faces_of_a_d100(self):
        self.click(SELECTORS["opt10"])
        self.click(SELECTORS["optd100"])
        self.click(BUTTONS["cmdRoll"])
        line = self.display_text()
        self.assertRegex(line, r"^\d{1,3}( : \d{1,3}){9}$")
        self.assertTrue(all(1 <= int(face) <= 100 for face in line.split(" : ")), line)

    def test_roll_with_nothing_selected_leaves_the_box_empty(self):
        self.click(BUTTONS["cmdRoll"])
        self.click(BUTTONS["txtDisp"])
        self.desktop.run("xdotool", "type", "--window", str(self.window), "x")
        self.assertEqual(self.display_text(), "x")


if __name__ == "__main__":
    unittest.main()
