"""What a low-vision user sees of what is drawn, measured on screen pictures as WCAG 2.x
measures it."""

import collections


def contrast(a, b):
    """WCAG 2.x contrast ratio of two RGB colours, from 1 (none) to 21 (black on white)."""
    def luminance(colour):
        channels = [c / 255 for c in colour[:3]]
        linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]

    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def strongest(image, against):
    """How much the pixel of `image` that stands out most from the colour `against` does."""
    return max(contrast(pixel, against) for pixel in image.getdata())


def commonest(image):
    """The colour most of `image` is: a control's face or fill."""
    return max(image.getcolors(image.width * image.height))[1]


def mean_colour(image):
    return tuple(sum(channel) // len(channel) for channel in zip(*image.getdata()))


def ink_over(shown, artwork):
    """How text drawn over a picture reads on it: the colour most of the pixels it changed
    are (its glyphs' solid cores) against the picture's mean colour there; 1 where it is not
    told from the picture at all. Its brightest pixel would not do: the picture's own stars
    read on the night sky."""
    ink = [pixel for pixel, beneath in zip(shown.getdata(), artwork.getdata())
           if sum(abs(a - b) for a, b in zip(pixel, beneath)) > 150]
    if not ink:
        return 1.0
    return contrast(collections.Counter(ink).most_common(1)[0][0], mean_colour(artwork))


class FocusCue:
    """A focus cue, from a control's picture with the focus and without it: the pixels that
    differ; its core, those that change by 3:1 or more (on a scaled screen the cue's edges
    are blended with what is beside them); and how little the core's colour reads against an
    unchanged pixel beside the cue."""

    def __init__(self, focused, unfocused):
        width, height = focused.size
        shown, before = focused.load(), unfocused.load()
        self.pixels = {(x, y) for x in range(width) for y in range(height)
                       if shown[x, y] != before[x, y]}
        self.core = [p for p in self.pixels if contrast(shown[p], before[p]) >= 3.0]
        colour = collections.Counter(shown[p] for p in self.core).most_common(1)
        beside = {(x + dx, y + dy) for x, y in self.pixels
                  for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1))}
        self.against = min((contrast(colour[0][0], shown[q]) for q in beside
                            if q not in self.pixels and 0 <= q[0] < width and 0 <= q[1] < height),
                           default=1.0) if colour else 1.0

    def seen(self):
        """Seen as WCAG asks of a focus cue: a core of 40 pixels or more, 3:1 against what is
        beside it."""
        return len(self.core) >= 40 and self.against >= 3.0

    def __repr__(self):
        return "%d pixels changed, %d of them by 3:1 or more, %.2f:1 against what is beside" % (
            len(self.pixels), len(self.core), self.against)
