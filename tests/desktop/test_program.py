"""The real kestrovel binary in a real X server with a window manager, driven from outside
as a user would drive it: xdotool for the mouse and keys, xclip for the clipboard, xprop
and xwininfo for what the window manager sees."""

import configparser
import os
import re
import tempfile
import unittest

from desktop.base import wait_until
from desktop.x11 import XSession
from program_window import (TEN_FACES_OF_A_D100, box, click, client_size, display_text,
                            picture, roll_ten_d100, wait_until_shown)
from session_test import SessionTest

DESKTOP_ENTRY = os.path.join(os.path.dirname(__file__), "..", "..", "packaging",
                             "org.kestrovel.Kestrovel.desktop")

class RealProgramTest(SessionTest):
    @classmethod
    def make_session(cls):
        return XSession()

    def setUp(self):
        self.launch()
        self.window = self.desktop.wait_for_window("Kestrovel")[0]
        # Once its first frame is on the screen, however loaded the machine.
        self.origin = wait_until_shown(self.desktop, self.window)

    def click(self, name):
        click(self.desktop, self.origin, name)

    def property(self, name):
        return self.desktop.window_property(self.window, name)

    def test_window_is_a_fixed_utility_window_kept_out_of_the_taskbar(self):
        width, height = client_size()
        info = self.desktop.run("xwininfo", "-id", str(self.window)).stdout
        self.assertIn("Width: %d" % width, info)
        self.assertIn("Height: %d" % height, info)
        self.assertIn("_NET_WM_WINDOW_TYPE_UTILITY", self.property("_NET_WM_WINDOW_TYPE"))
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.property("_NET_WM_STATE"))
        hints = self.property("WM_NORMAL_HINTS")
        self.assertIn("minimum size: %d by %d" % (width, height), hints)
        self.assertIn("maximum size: %d by %d" % (width, height), hints)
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
        self.click("cmdQuit")
        self.assertEndsWith(0)

    def test_picture_fills_the_client_area_under_a_white_title(self):
        from PIL import Image

        with tempfile.TemporaryDirectory() as folder:
            shot_path = os.path.join(folder, "window.png")
            self.desktop.run("import", "-window", str(self.window), shot_path)
            shot = Image.open(shot_path).convert("RGB")
        image = picture()
        width, height = client_size()
        self.assertEqual(shot.size, (width, height))

        def close(a, b):
            return all(abs(p - q) <= 12 for p, q in zip(a, b))

        # Away from the controls and the title, every pixel is the picture's own.
        _, title_top, _, title_bottom = box("lblTitle")
        controls_top = min(box("fraNumber")[1], box("fraDieType")[1]) - 2
        for y in range(0, height, 7):
            for x in range(0, width, 7):
                if title_top <= y < title_bottom or y >= controls_top:
                    continue
                self.assertTrue(close(shot.getpixel((x, y)), image.getpixel((x, y))),
                                "pixel %d,%d" % (x, y))
        # The title adds white letters straight onto the picture.
        def white(image):
            title = image.crop(box("lblTitle"))
            return sum(1 for p in title.getdata() if min(p) >= 250)

        self.assertGreater(white(shot), white(image) + 100)

    def test_roll_shows_ten_faces_of_a_d100(self):
        roll_ten_d100(self.desktop, self.origin)
        line = display_text(self.desktop, self.origin)
        self.assertRegex(line, TEN_FACES_OF_A_D100)
        self.assertTrue(all(1 <= int(face) <= 100 for face in line.split(" : ")), line)

    def test_roll_with_nothing_selected_leaves_the_box_empty(self):
        self.click("cmdRoll")
        self.click("txtDisp")
        self.desktop.run("xdotool", "type", "--window", str(self.window), "x")
        self.assertEqual(display_text(self.desktop, self.origin), "x")


if __name__ == "__main__":
    unittest.main()
