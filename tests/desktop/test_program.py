"""The real kestrovel binary in a real X server with a window manager, driven from outside
as a user would drive it: xdotool for the mouse and keys, xclip for the clipboard, and what
the window manager sees read through python3-xlib."""

import configparser
import os

import pytest

from harness.base import wait_for
from harness.program_window import (TEN_FACES_OF_A_D100, box, click, client_size,
                                    display_text, picture, roll_ten_d100, wait_until_shown)

DESKTOP_ENTRY = os.path.join(os.path.dirname(__file__), "..", "..", "packaging",
                             "org.kestrovel.Kestrovel.desktop")


class Window:
    """The program, launched; its window once its first frame is on the screen, however
    loaded the machine."""

    def __init__(self, desktop, launch):
        self.desktop = desktop
        self.program = launch()
        self.id = desktop.wait_for_window("Kestrovel")
        self.origin = wait_until_shown(desktop, self.id)

    def click(self, name):
        click(self.desktop, self.origin, name)


@pytest.fixture
def window(desktop, launch):
    return Window(desktop, launch)


def test_window_is_a_fixed_utility_window_kept_out_of_the_taskbar(desktop, window):
    x = desktop.x
    size = client_size()
    assert x.geometry(window.id)[2:] == size
    assert "_NET_WM_WINDOW_TYPE_UTILITY" in x.property(window.id, "_NET_WM_WINDOW_TYPE")
    assert "_NET_WM_STATE_SKIP_TASKBAR" in x.property(window.id, "_NET_WM_STATE")
    assert x.size_hints(window.id) == (size, size)
    assert x.motif_functions(window.id) & (0x08 | 0x10) == 0, "no minimise or maximise"
    sizes = [(n, n) for n in (16, 32, 48, 64, 128, 256)]
    wait_for("the window's icons", lambda: x.icon_sizes(window.id) == sizes,
             seen=lambda: x.icon_sizes(window.id))


def test_its_class_ties_it_to_its_desktop_entry(desktop, window):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(DESKTOP_ENTRY)
    assert desktop.x.wm_class(window.id)[1] == entry["Desktop Entry"]["StartupWMClass"]


def test_quit_ends_the_program(window):
    window.click("cmdQuit")
    assert window.program.ended_with() == 0


def test_picture_fills_the_client_area_under_a_white_title(desktop, window):
    left, top = window.origin
    width, height = client_size()
    shot = desktop.screen_image().crop((left, top, left + width, top + height))
    image = picture()

    def close(a, b):
        return all(abs(p - q) <= 12 for p, q in zip(a, b))

    # Away from the controls and the title, every pixel is the picture's own.
    _, title_top, _, title_bottom = box("lblTitle")
    controls_top = min(box("fraNumber")[1], box("fraDieType")[1]) - 2
    for y in range(0, height, 7):
        for x in range(0, width, 7):
            if title_top <= y < title_bottom or y >= controls_top:
                continue
            assert close(shot.getpixel((x, y)), image.getpixel((x, y))), "pixel %d,%d" % (x, y)

    # The title adds white letters straight onto the picture.
    def white(image):
        title = image.crop(box("lblTitle"))
        return sum(1 for p in title.getdata() if min(p) >= 250)

    assert white(shot) > white(image) + 100


def test_roll_shows_ten_faces_of_a_d100(desktop, window):
    roll_ten_d100(desktop, window.origin)
    line = display_text(desktop, window.origin)
    assert TEN_FACES_OF_A_D100.fullmatch(line), line
    assert all(1 <= int(face) <= 100 for face in line.split(" : ")), line


def test_roll_with_nothing_selected_leaves_the_box_empty(desktop, window):
    window.click("cmdRoll")
    window.click("txtDisp")
    desktop.keys("x")
    assert display_text(desktop, window.origin) == "x"
