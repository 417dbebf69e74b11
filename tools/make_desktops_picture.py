#!/usr/bin/env python3
"""Draws docs/desktops.png: the window as launched plainly under openbox, metacity, xfwm4,
mutter (GNOME on X11) and KWin (KDE on X11), under mutter and KWin on Wayland (through
XWayland) and under weston (native Wayland), side by side, each with the frame its desktop
gives it.

usage: make_desktops_picture.py KESTROVEL_BINARY [OUTPUT]
"""

import os
import sys
import time

from PIL import Image, ImageDraw

from desktop_sessions import (KWinWaylandSession, MutterWaylandSession, WaylandSession,
                              XSession, find_picture, wait_until)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PICTURE = os.path.join(ROOT, "assets", "background.jpg")
CLIENT = (466, 478)
MARGIN = 12  # around the frame, so that its edges and shadow show


def framed(shot, origin, extents):
    left, right, top, bottom = extents
    x, y = origin
    return shot.crop((x - left - MARGIN, y - top - MARGIN,
                      x + CLIENT[0] + right + MARGIN, y + CLIENT[1] + bottom + MARGIN))


def under(desktop, binary):
    """The window in its frame, as `desktop` (an X session, or a nested Wayland one
    through XWayland) shows it."""
    with desktop:
        program = desktop.start(binary)
        try:
            window = desktop.wait_for_window("Kestrovel")[0]
            origin = desktop.wait_for_picture(window, Image.open(PICTURE).convert("RGB"))
            time.sleep(1.0)  # the manager draws the frame, the program its first paint
            return framed(desktop.screen_image(), desktop.to_screen(*origin),
                          desktop.frame_extents(window))
        finally:
            program.kill()
            program.wait()


def under_wayland(binary):
    picture = Image.open(PICTURE).convert("RGB")
    with WaylandSession() as desktop:
        program = desktop.start(binary)
        try:
            origin = wait_until(lambda: find_picture(desktop.screen_image(), picture), 15.0, 0.2)
            time.sleep(1.0)
            # Qt's own title bar: about 30 px above the client area, a thin border around it.
            return framed(desktop.screen_image(), origin, (4, 4, 30, 4))
        finally:
            program.kill()
            program.wait()


def main(binary, output):
    panels = [("openbox", under(XSession("openbox"), binary)),
              ("metacity", under(XSession("metacity"), binary)),
              ("xfwm4", under(XSession("xfwm4"), binary)),
              ("mutter (GNOME, X11)", under(XSession("mutter"), binary)),
              ("KWin (KDE, X11)", under(XSession("kwin"), binary)),
              ("mutter (GNOME, Wayland)", under(MutterWaylandSession(), binary)),
              ("KWin (KDE, Wayland)", under(KWinWaylandSession(), binary)),
              ("weston (Wayland)", under_wayland(binary))]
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
