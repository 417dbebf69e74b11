#!/usr/bin/env python3
"""Draws docs/desktops.png: the window as launched plainly on every desktop of the desktops'
list (tests/harness/desktops.py), and under KDE with a dark colour scheme, side by side, each
with the frame its desktop gives it.
Run it apart from your own session, with the build's window table:

    tests/isolated.sh PYTHONPATH=tests KESTROVEL_WINDOW_TABLE=build-test/tests/window_table.json \
        /usr/bin/python3 tools/make_desktops_picture.py build-test/app/kestrovel

usage: make_desktops_picture.py KESTROVEL_BINARY [OUTPUT]
"""

import os
import sys
import time

from PIL import Image, ImageDraw

from harness.base import wait_for
from harness.colour_schemes import breeze_dark
from harness.desktops import DESKTOPS, KDE, SWAY, WESTON, Desktop
from harness.program import Program
from harness.program_window import (client_size, find_picture, own_title_bar, picture,
                                    wait_until_shown)
from harness.x11 import KWIN, XSession

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
MARGIN = 12  # around the frame, so that its edges and shadow show


def framed(shot, origin, extents):
    left, right, top, bottom = extents
    x, y = origin
    width, height = client_size()
    return shot.crop((x - left - MARGIN, y - top - MARGIN,
                      x + width + right + MARGIN, y + height + bottom + MARGIN))


def panel(desktop, binary):
    """The window in its frame, as `desktop` (one of the list) shows it."""
    with desktop.session() as session:
        program = Program(session, [binary])
        try:
            if desktop.family is WESTON:
                image = picture()
                origin = wait_for("the window's picture",
                                  lambda: find_picture(session.screen_image(), image), 15.0, 0.2)
                extents = (0, 0, own_title_bar()[0], 0)  # the program's own, above
            elif desktop.family is SWAY:
                node = wait_for("sway to hold the window",
                                lambda: session.ipc.window_of(program.pid))
                origin = wait_for("the window's picture",
                                  lambda: find_picture(session.screen_image(), picture()), 15.0,
                                  0.2)
                area, window = node["rect"], node["window_rect"]
                extents = (window["x"], area["width"] - window["x"] - window["width"],
                           node["deco_rect"]["height"] + window["y"],
                           area["height"] - window["y"] - window["height"])
            else:
                window = session.wait_for_window("Kestrovel")
                origin = wait_until_shown(session, window)
                extents = session.x.frame_extents(window)
            time.sleep(1.0)  # the frame drawn, the program's first paint done
            return framed(session.screen_image(), origin, extents)
        finally:
            program.stop()


def main(binary, output):
    dark = Desktop("kdedark", "KWin (KDE, X11), Breeze Dark",
                   lambda: XSession(KWIN, scheme=breeze_dark), KDE)
    panels = [(desktop.title, panel(desktop, binary)) for desktop in DESKTOPS + [dark]]
    caption = 24
    width = sum(image.width for _, image in panels)
    height = max(image.height for _, image in panels) + caption
    sheet = Image.new("RGB", (width, height), "white")
    draw = ImageDraw.Draw(sheet)
    x = 0
    for name, image in panels:
        sheet.paste(image, (x, caption))
        draw.text((x + MARGIN, 6), name, fill="black")
        x += image.width
    sheet.save(output, optimize=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs",
                                                                          "desktops.png"))
