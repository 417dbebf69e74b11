#!/usr/bin/env python3
"""Draws Kestrovel's artwork: the window's background picture (and the same picture at twice
the size, for high-DPI screens), the program icon in 256 colours (.ico, and the same image
as the 32 px PNG the window shows), the program file's and the installer's icon in the sizes
Windows asks for (.ico), and the icon as PNGs for the desktop's icon theme.

Run from anywhere: python3 assets/make_artwork.py [output folder]. Needs Pillow.
The output is deterministic, so a test can check that the committed files are what this
script makes.
"""

import io
import math
import random
import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

BACKGROUND_SIZE = (472, 480)
DESCRIBED_ICON_SIZE = 32  # in 256 colours, as the .ico and as the PNG the window reads
ICON_PNG_SIZES = (16, 32, 48, 64, 128, 256)
SUPERSAMPLE = 4

NIGHT = (14, 22, 48)
DUSK = (38, 74, 112)
SAND = (222, 214, 190)
IVORY = (250, 246, 232)
GARNET = (170, 28, 46)
PIP = (24, 24, 30)


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def gradient(size):
    """Night sky at the top, where the white title sits, fading to sand behind the controls."""
    width, height = size
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / (height - 1)
        colour = lerp(NIGHT, DUSK, t / 0.55) if t < 0.55 else lerp(DUSK, SAND, (t - 0.55) / 0.45)
        draw.line([(0, y), (width, y)], fill=colour)
    return image


def pips(value):
    """Pip centres of a d6 face on a unit square."""
    low, mid, high = 0.27, 0.5, 0.73
    layout = {
        1: [(mid, mid)],
        2: [(low, low), (high, high)],
        3: [(low, low), (mid, mid), (high, high)],
        4: [(low, low), (high, low), (low, high), (high, high)],
        5: [(low, low), (high, low), (mid, mid), (low, high), (high, high)],
        6: [(low, low), (high, low), (low, mid), (high, mid), (low, high), (high, high)],
    }
    return layout[value]


def rotated(points, centre, angle):
    cx, cy = centre
    c, s = math.cos(angle), math.sin(angle)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def draw_d6(draw, centre, side, angle, body, pip_colour, value):
    cx, cy = centre
    half = side / 2
    corners = [(cx - half, cy - half), (cx + half, cy - half), (cx + half, cy + half),
               (cx - half, cy + half)]
    draw.polygon(rotated(corners, centre, angle), fill=body)
    radius = side * 0.09
    for px, py in pips(value):
        (x, y), = rotated([(cx - half + px * side, cy - half + py * side)], centre, angle)
        draw.ellipse([x - radius, y - radius, x + radius, y + radius], fill=pip_colour)


def draw_d20(draw, centre, radius, angle, body, edge):
    cx, cy = centre
    outline = [(cx + radius * math.cos(angle + k * math.pi / 3),
                cy + radius * math.sin(angle + k * math.pi / 3)) for k in range(6)]
    draw.polygon(outline, fill=body)
    inner = [(cx + radius * 0.55 * math.cos(angle + math.pi / 6 + k * 2 * math.pi / 3),
              cy + radius * 0.55 * math.sin(angle + math.pi / 6 + k * 2 * math.pi / 3))
             for k in range(3)]
    draw.polygon(inner, outline=edge, width=max(1, round(radius / 14)))
    for k in range(6):
        draw.line([outline[k], inner[(k + 1) // 2 % 3]], fill=edge, width=max(1, round(radius / 18)))


def background():
    """The picture drawn at SUPERSAMPLE times its size, to be softened and brought down to
    each size it is shown at: the same stars and dice, framed the same, at every scale."""
    scale = SUPERSAMPLE
    width, height = BACKGROUND_SIZE
    image = gradient((width * scale, height * scale))
    draw = ImageDraw.Draw(image)
    rng = random.Random(20261218)

    # Faint stars in the dark band, kept away from nothing in particular: the title is white
    # and reads over them.
    for _ in range(90):
        x, y = rng.uniform(0, width), rng.uniform(0, height * 0.45)
        r = rng.uniform(0.4, 1.1) * scale
        shade = lerp(NIGHT, IVORY, rng.uniform(0.25, 0.6))
        draw.ellipse([x * scale - r, y * scale - r, x * scale + r, y * scale + r], fill=shade)

    # Tumbling dice across the middle band, between the title and the controls.
    for i in range(9):
        centre = ((40 + i * 50 + rng.uniform(-10, 10)) * scale,
                  (150 + 90 * math.sin(i * 1.3) + rng.uniform(-20, 20)) * scale)
        angle = rng.uniform(0, math.pi)
        if i % 3 == 1:
            draw_d20(draw, centre, rng.uniform(22, 30) * scale, angle, GARNET, IVORY)
        else:
            draw_d6(draw, centre, rng.uniform(30, 42) * scale, angle, IVORY, PIP, rng.randint(1, 6))

    return image


def icon_rgba(size):
    """A garnet d6 showing five, drawn large and brought down to `size`."""
    big = size * SUPERSAMPLE * 2
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # In whole pixels: Pillow 10 and later draw fractional corners and edges otherwise than
    # Pillow 9, and the artwork must come out the same on Debian 12 and 13.
    margin = round(big * 0.06)
    draw.rounded_rectangle([margin, margin, big - margin, big - margin], radius=round(big * 0.18),
                           fill=GARNET + (255,), outline=(90, 10, 24, 255), width=round(big * 0.04))
    radius = round(big * 0.085)
    for px, py in pips(5):
        x, y = round(margin + px * (big - 2 * margin)), round(margin + py * (big - 2 * margin))
        draw.ellipse([x - radius, y - radius, x + radius, y + radius], fill=IVORY + (255,))
    return image.resize((size, size), Image.LANCZOS)


def mask_rows(opaque, width, height):
    """The 1-bit mask a Windows icon ends with, bottom-up, each row padded to 32 bits: set
    where the image is transparent."""
    rows = []
    for y in reversed(range(height)):
        bits = 0
        for x in range(width):
            bits = (bits << 1) | (0 if opaque(x, y) else 1)
        padded = (width + 31) // 32 * 32
        rows.append((bits << (padded - width)).to_bytes(padded // 8, "big"))
    return b"".join(rows)


def in_256_colours(image):
    """The icon as its description fixes it: a palette of 256 colours, each pixel opaque or
    transparent. Returns the palette image and the opaque pixels."""
    opaque = image.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    indexed = image.convert("RGB").quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=0)
    return indexed, opaque


def shown_icon(indexed, opaque):
    """The same image as a PNG, which the window reads without an image plugin."""
    shown = indexed.convert("RGBA")
    shown.putalpha(opaque)
    return shown


def windows_icon(indexed, opaque):
    """The window's own icon as a Windows icon: one 32 x 32 image at 8 bits per pixel with a
    1-bit mask, 2,238 bytes in all."""
    width, height = indexed.size
    palette = indexed.getpalette()[: 256 * 3]
    palette += [0] * (256 * 3 - len(palette))

    # Bitmaps are stored bottom-up.
    pixels = b"".join(bytes(indexed.getpixel((x, y)) for x in range(width))
                      for y in reversed(range(height)))
    mask = mask_rows(lambda x, y: opaque.getpixel((x, y)), width, height)
    colours = b"".join(bytes((palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0))
                       for i in range(256))
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 8, 0, len(pixels) + len(mask),
                         0, 0, 0, 0)
    body = header + colours + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", width, height, 0, 0, 1, 8,
                                                            len(body), 6 + 16)
    return directory + body


# The sizes Windows asks a program file's icon for: the shell's small and large icons at
# 100 % to 200 %, and the largest views.
PROGRAM_ICON_SIZES = (16, 24, 32, 48, 256)


def program_icon(images):
    """The program file's and the installer's icon: each image 32-bit with alpha, the 256 x
    256 one as PNG, as Windows stores its own."""
    bodies = []
    for image in images:
        width, height = image.size
        if width == 256:
            png = io.BytesIO()
            image.save(png, "PNG", optimize=True)
            bodies.append(png.getvalue())
            continue
        pixels = b"".join(bytes((b, g, r, a)) for y in reversed(range(height))
                          for r, g, b, a in (image.getpixel((x, y)) for x in range(width)))
        mask = mask_rows(lambda x, y: image.getpixel((x, y))[3] > 0, width, height)
        header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0,
                             len(pixels) + len(mask), 0, 0, 0, 0)
        bodies.append(header + pixels + mask)
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for image, body in zip(images, bodies):
        side = image.size[0] % 256  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
    return directory + b"".join(bodies)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    (out / "icons").mkdir(parents=True, exist_ok=True)
    picture = background()
    # The picture the description fixes, and beside it the one high-DPI screens (a device
    # pixel ratio above 1) are shown, named as Qt names such variants.
    for suffix, factor in (("", 1), ("@2x", 2)):
        size = (BACKGROUND_SIZE[0] * factor, BACKGROUND_SIZE[1] * factor)
        # Softened by the same fraction of a shown pixel at every size.
        softened = picture.filter(ImageFilter.GaussianBlur(SUPERSAMPLE * 0.6 / factor))
        softened.resize(size, Image.LANCZOS).save(
            out / f"background{suffix}.jpg", "JPEG", quality=90, subsampling=2,
            dpi=(96 * factor, 96 * factor), progressive=False, optimize=False)
    described = in_256_colours(icon_rgba(DESCRIBED_ICON_SIZE))
    (out / "kestrovel.ico").write_bytes(windows_icon(*described))
    (out / "kestrovel-program.ico").write_bytes(
        program_icon([icon_rgba(size) for size in PROGRAM_ICON_SIZES]))
    for size in ICON_PNG_SIZES:
        image = shown_icon(*described) if size == DESCRIBED_ICON_SIZE else icon_rgba(size)
        image.save(out / "icons" / f"kestrovel-{size}.png", optimize=True)


if __name__ == "__main__":
    main()
