"""The program's window as the desktop tests drive it from outside: its size and the places
of its controls, read from the window table that the build writes from the window's own
description (KESTROVEL_WINDOW_TABLE); its picture and how to find it on a screen; and a roll
of ten d100 chosen by clicks and read back as a user copies it."""

import functools
import json
import os

from desktop.base import MissingTool, wait_until

PICTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets",
                       "background.jpg")

# Ten faces of a d100: "1 : 100 : 37 : …".
TEN_FACES_OF_A_D100 = r"^\d{1,3}( : \d{1,3}){9}$"


@functools.cache
def window_table():
    path = os.environ.get("KESTROVEL_WINDOW_TABLE", "")
    if not os.path.isfile(path):
        raise MissingTool("the window table the build writes (KESTROVEL_WINDOW_TABLE)")
    with open(path) as table:
        return json.load(table)


def client_size():
    """The client area's width and height, in pixels."""
    client = window_table()["client"]
    return client["width"], client["height"]


def box(name):
    """A control's box in the client area: left, top, right, bottom."""
    control = window_table()["controls"][name]
    return (control["left"], control["top"], control["left"] + control["width"],
            control["top"] + control["height"])


def selector(name):
    """Where an option's selector is: at the left of its box, vertically centred."""
    left, top, _, bottom = box(name)
    return left + 7, (top + bottom - 1) // 2


def centre(name):
    left, top, right, bottom = box(name)
    return (left + right - 1) // 2, (top + bottom - 1) // 2


def place(name):
    """Where a user clicks a control: an option on its selector, anything else in its middle."""
    return selector(name) if name.startswith("opt") else centre(name)


def click(desktop, origin, name):
    x, y = place(name)
    desktop.click(origin[0] + x, origin[1] + y)


def roll_ten_d100(desktop, origin):
    """Ten rolls of a d100, chosen and rolled by clicks."""
    for name in ("opt10", "optd100", "cmdRoll"):
        click(desktop, origin, name)


def display_text(desktop, origin):
    """What the display box holds, read back the way a user copies it."""
    desktop.set_clipboard("nothing copied")
    click(desktop, origin, "txtDisp")
    desktop.keys("ctrl+a", "ctrl+c")

    def copied():
        text = desktop.clipboard()
        return text if text != "nothing copied" else None

    return wait_until(copied)


def picture():
    """The background picture, as a PIL RGB image."""
    from PIL import Image

    return Image.open(PICTURE).convert("RGB")


# How far a shown pixel may stray from the picture's (JPEG decoders and scaling differ).
TOLERANCE = 24


def samples():
    """A grid of the picture's pixels away from the title and the controls."""
    title_bottom = box("lblTitle")[3]
    controls_top = min(box("fraNumber")[1], box("fraDieType")[1])
    rows = range(title_bottom + 11, controls_top - 19, 70)
    return [(x, y) for y in rows for x in range(0, client_size()[0], 31)]


def near(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


def shows_picture_at(shot, image, place):
    """Whether `shot` shows `image` (both PIL RGB images) with its top-left pixel at
    `place`."""
    left, top = place
    return all(near(shot.getpixel((left + x, top + y)), image.getpixel((x, y)))
               for x, y in samples())


def find_picture(shot, image):
    """Where the top-left pixel of `image` lies in `shot`; None if it is not shown."""
    pixels = shot.load()
    width, height = shot.size
    points = samples()
    (first_x, first_y), (last_x, last_y) = points[0], points[-1]
    first = image.getpixel(points[0])
    for top in range(0, height - last_y):
        for left in range(0, width - last_x):
            if near(pixels[left + first_x, top + first_y], first) and shows_picture_at(
                    shot, image, (left, top)):
                return left, top
    return None


def wait_until_shown(desktop, window, timeout=10.0):
    """The window's client-area origin on its X display, once the screen shows its picture
    there at full size, after any animation of a new window."""
    image = picture()

    def shown():
        origin = desktop.window_origin(window)
        return origin if shows_picture_at(desktop.screen_image(), image,
                                          desktop.to_screen(*origin)) else None

    return wait_until(shown, timeout, interval=0.2)
