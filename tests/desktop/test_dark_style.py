"""The real program under a desktop's dark colour scheme, as its users set it: KDE Plasma with
Breeze Dark, the colours Qt reads from kdeglobals. What is drawn on the options' fixed white
fill must still be seen there: the selector's circle and the dot of a selected option at
least 3:1 against it, as WCAG asks of what is not text, and the captions 4.5:1."""

import pytest

from harness.base import wait_for
from harness.program_window import box, click, selector, wait_until_shown
from harness.x11 import BreezeDarkSession

WHITE = (255, 255, 255)


def contrast(a, b):
    """WCAG 2.x contrast ratio of two RGB colours."""
    def luminance(colour):
        channels = [c / 255 for c in colour]
        linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]

    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def strongest(image):
    return max(contrast(pixel, WHITE) for pixel in image.getdata())


@pytest.fixture(scope="module")
def desktop():
    with BreezeDarkSession() as session:
        yield session


@pytest.fixture
def region(desktop, launch):
    """Part of the launched program's client area, as the screen shows it now."""
    launch()
    x, y = wait_until_shown(desktop, desktop.wait_for_window("Kestrovel"))

    def shown(left, top, right, bottom):
        return desktop.screen_image().crop((x + left, y + top, x + right, y + bottom))

    shown.origin = x, y
    return shown


def test_the_scheme_is_dark(region):
    # The display box keeps its kind's standard colours: the scheme's own, dark here.
    centre = region(*box("txtDisp")).getpixel((3, 3))
    assert contrast(centre, WHITE) > 10, centre


def test_selectors_and_captions_read_on_the_white_fill(desktop, region):
    x, y = selector("opt3")
    unselected = region(x - 7, y - 7, x + 8, y + 8)
    assert strongest(unselected) >= 3.0, "the circle"
    click(desktop, region.origin, "opt3")

    def dot():
        return contrast(region(x, y, x + 1, y + 1).getpixel((0, 0)), unselected.getpixel((7, 7)))

    # Drawn once the click has been handled, 3:1 or more against the empty selector.
    wait_for("the selected option's dot", lambda: dot() >= 3.0,
             seen=lambda: "a contrast of %.2f" % dot())
    left, top, right, bottom = box("opt3")
    assert strongest(region(left + 16, top, right, bottom)) >= 4.5, "the caption"
