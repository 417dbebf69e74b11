"""The real program under a desktop's dark colour scheme, as its users set it: KDE Plasma with
Breeze Dark, the colours Qt reads from kdeglobals. What is drawn on the options' fixed white
fill must still be seen there: the selector's circle and the dot of a selected option at
least 3:1 against it, as WCAG asks of what is not text, and the captions 4.5:1."""

import unittest

from desktop.x11 import BreezeDarkSession
from program_window import box, click, selector, wait_until_shown
from session_test import SessionTest

WHITE = (255, 255, 255)


def contrast(a, b):
    """WCAG 2.x contrast ratio of two RGB colours."""
    def luminance(colour):
        channels = [c / 255 for c in colour]
        linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]

    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


class DarkStyleTest(SessionTest):
    @classmethod
    def make_session(cls):
        return BreezeDarkSession()

    def setUp(self):
        self.launch()
        window = self.desktop.wait_for_window("Kestrovel")[0]
        self.origin = self.desktop.to_screen(*wait_until_shown(self.desktop, window))

    def region(self, left, top, right, bottom):
        """Part of the client area as shown on the screen now."""
        x, y = self.origin
        return self.desktop.screen_image().crop((x + left, y + top, x + right, y + bottom))

    def strongest(self, image):
        return max(contrast(pixel, WHITE) for pixel in image.getdata())

    def test_the_scheme_is_dark(self):
        # The display box keeps its kind's standard colours: the scheme's own, dark here.
        centre = self.region(*box("txtDisp")).getpixel((3, 3))
        self.assertGreater(contrast(centre, WHITE), 10, centre)

    def test_selectors_and_captions_read_on_the_white_fill(self):
        x, y = selector("opt3")
        unselected = self.region(x - 7, y - 7, x + 8, y + 8)
        self.assertGreaterEqual(self.strongest(unselected), 3.0, "the circle")
        click(self.desktop, self.origin, "opt3")
        selected = self.region(x - 7, y - 7, x + 8, y + 8)
        self.assertGreaterEqual(contrast(selected.getpixel((7, 7)), unselected.getpixel((7, 7))),
                                3.0, "the dot")
        left, top, right, bottom = box("opt3")
        self.assertGreaterEqual(self.strongest(self.region(left + 16, top, right, bottom)), 4.5,
                                "the caption")


if __name__ == "__main__":
    unittest.main()
