"""The program's window as the desktop tests drive it from outside: its size, the places of
its controls and of its own title bar's close button, read from the window table that the
build writes from the window's own description and the runtime's (KESTROVEL_WINDOW_TABLE);
its picture and how to find it on a screen; and a roll
of ten d100 chosen by clicks and read back as a user copies it."""

import contextlib
import functools
import json
import os
import re

from harness.base import MissingTool, TimedOut, wait_for, wait_until_still
from harness.contrast import commonest, contrast

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
PICTURE = os.path.join(ASSETS, "background.jpg")
# The picture as the artwork draws it for screens of twice the pixels.
DOUBLE_PICTURE = os.path.join(ASSETS, "background@2x.jpg")

# Ten faces of a d100: "1 : 100 : 37 : …".
TEN_FACES_OF_A_D100 = re.compile(r"\d{1,3}( : \d{1,3}){9}")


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


def own_title_bar():
    """The title bar the program draws where no compositor frames it: its height, and its
    close button's box in the client area's pixels (above it: left, top, right, bottom)."""
    bar = window_table()["ownTitleBar"]
    button = bar["closeButton"]
    return bar["height"], (button["left"], button["top"], button["left"] + button["width"],
                           button["top"] + button["height"])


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
    """A click on a control of the window whose client area starts at `origin` on the
    screen."""
    x, y = place(name)
    desktop.click(origin[0] + x, origin[1] + y)


def roll_ten_d100(desktop, origin):
    """Ten rolls of a d100, chosen and rolled by clicks."""
    for name in ("opt10", "optd100", "cmdRoll"):
        click(desktop, origin, name)


def display_text(desktop, origin):
    """What the display box holds, read back the way a user copies it. Where the desktop loses
    keys under load (base.Session.LOSES_KEYS_UNDER_LOAD), copied again where nothing came of
    it within 5 s, as a user copies again; where it can pass no keys on at all
    (base.Session.COPIES_BY_SELECTION), selected by a triple click and read from the X
    selection that holds what is selected."""
    if desktop.COPIES_BY_SELECTION:
        x, y = place("txtDisp")
        desktop.run("xdotool", "mousemove", "--sync", str(origin[0] + x), str(origin[1] + y),
                    "click", "--repeat", "3", "--delay", "80", "1", env=desktop.input_env)
        return wait_for("the box's text selected", lambda: desktop.selection() or None)
    desktop.set_clipboard("nothing copied")
    click(desktop, origin, "txtDisp")

    def copied():
        text = desktop.clipboard()
        return text if text != "nothing copied" else None

    for _ in range(2 if desktop.LOSES_KEYS_UNDER_LOAD else 0):
        desktop.keys("ctrl+a", "ctrl+c")
        with contextlib.suppress(TimedOut):
            return wait_for("the box's text copied", copied, timeout=5.0)
    desktop.keys("ctrl+a", "ctrl+c")
    return wait_for("the box's text copied", copied, seen=desktop.clipboard)


def picture(scale=1):
    """The background picture as the program shows it on a screen of `scale`, as a PIL RGB
    image: the artwork drawn for 1 or for 2, and between them, for a compositor's fractional
    scale, the one for 2 scaled down."""
    from PIL import Image

    if scale == 1:
        return Image.open(PICTURE).convert("RGB")
    double = Image.open(DOUBLE_PICTURE).convert("RGB")
    if scale == 2:
        return double
    return double.resize((round(double.width * scale / 2), round(double.height * scale / 2)),
                         Image.BILINEAR)


# How far a shown pixel may stray from the picture's (JPEG decoders and scaling differ).
TOLERANCE = 24


def samples(scale=1):
    """A grid of the picture's pixels away from the title and the controls, on a screen of
    `scale`."""
    title_bottom = box("lblTitle")[3]
    controls_top = min(box("fraNumber")[1], box("fraDieType")[1])
    rows = range(title_bottom + 11, controls_top - 19, 70)
    return [(round(x * scale), round(y * scale)) for y in rows
            for x in range(0, client_size()[0], 31)]


def near(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


def shows_picture_at(shot, image, place, scale=1):
    """Whether `shot` shows `image` (both PIL RGB images, the image for a screen of `scale`)
    with its top-left pixel at `place`."""
    left, top = place
    return all(near(shot.getpixel((left + x, top + y)), image.getpixel((x, y)))
               for x, y in samples(scale))


# The controls along the form's bottom edge, the first a window cut short loses.
BOTTOM_ROW = ("cmdRoll", "txtDisp", "cmdQuit")


def controls_changed(before, after, origin, scale=1, names=BOTTOM_ROW):
    """Which of the controls `names` the screenshot `after` shows otherwise than `before` did
    (PIL RGB images at `scale`, the client area's top-left at `origin` in both)."""
    from PIL import ImageChops, ImageStat

    changed = []
    for name in names:
        left, top, right, bottom = (round(v * scale) for v in box(name))
        area = (origin[0] + left, origin[1] + top, origin[0] + right, origin[1] + bottom)
        apart = ImageStat.Stat(ImageChops.difference(before.crop(area), after.crop(area)))
        if sum(apart.mean) / 3 > 4:
            changed.append(name)
    return changed


def buttons_in(strip):
    """How many buttons a strip across a title bar's right end shows: runs of columns with a
    glyph pixel, one that stands 2.5:1 from the bar's own colour (its commonest), light or
    dark."""
    bar = commonest(strip)
    glyph = [any(contrast(strip.getpixel((column, row)), bar) >= 2.5
                 for row in range(strip.height)) for column in range(strip.width)]
    return sum(1 for column in range(strip.width)
               if glyph[column] and not (column > 0 and glyph[column - 1]))


def find_picture(shot, image, scale=1):
    """Where the top-left pixel of `image` (for a screen of `scale`) lies in `shot`; None if
    it is not shown."""
    from PIL import Image, ImageChops

    width, height = shot.size
    points = samples(scale)
    last_x, last_y = points[-1]

    def near_sample(point):
        """Where a top-left corner would put `point` of the image on a pixel near its own."""
        apart = ImageChops.difference(shot, Image.new("RGB", shot.size, image.getpixel(point)))
        red, green, blue = (band.point(lambda v: 255 if v <= TOLERANCE else 0)
                            for band in apart.split())
        near = ImageChops.multiply(ImageChops.multiply(red, green), blue)
        return ImageChops.offset(near, -point[0], -point[1])

    # Corners that a dozen samples across the picture agree on, found by PIL over the whole
    # screen at once (a scaled session's has millions of pixels), then checked one by one.
    agreed = near_sample(points[0])
    for point in points[::max(1, len(points) // 12)][1:]:
        agreed = ImageChops.multiply(agreed, near_sample(point))
    found = agreed.crop((0, 0, width - last_x, height - last_y)).getbbox()
    if found is None:
        return None
    corners = agreed.crop(found)
    for index, value in enumerate(corners.getdata()):
        top, left = divmod(index, corners.width)
        place = (found[0] + left, found[1] + top)
        if value and shows_picture_at(shot, image, place, scale):
            return place
    return None


def wait_until_shown(desktop, window, timeout=10.0):
    """The window's client-area origin on the screen, once the screen shows its picture there
    at full size, after any animation of a new window."""
    image = picture()
    seen = []

    def shown():
        origin = desktop.window_origin(window)
        seen[:] = [origin]
        return origin if origin and shows_picture_at(desktop.screen_image(), image,
                                                     origin) else None

    return wait_for("the window's picture on the screen", shown, timeout, interval=0.2,
                    seen=lambda: "the window at %s, not showing its picture there" % seen)


def wait_until_active(desktop, window):
    """The window's client-area origin, once the desktop has given it the focus and the screen
    shows Quit held still over 0.3 s: with the focus the program draws Quit's focus cue, and
    on a machine busy with every core its frames, and a Wayland compositor's keyboard focus,
    come late."""
    x, y = wait_until_shown(desktop, window)
    assert desktop.settle(window, timeout=10.0), "the desktop never gave the window the focus"
    left, top, right, bottom = box("cmdQuit")
    wait_until_still("Quit drawn still once the window has the focus",
                     lambda: desktop.screen_image().crop((x + left, y + top, x + right,
                                                          y + bottom)))
    return x, y
