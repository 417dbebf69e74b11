"""What a low-vision user sees of what is drawn, measured on screen pictures as WCAG 2.x
measures it."""


def contrast(a, b):
    """WCAG 2.x contrast ratio of two RGB colours, from 1 (none) to 21 (black on white)."""
    def luminance(colour):
        channels = [c / 255 for c in colour[:3]]
        linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]

    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


class FocusCue:
    """A focus cue: the pixels where a control's picture with the focus differs from its
    picture without it, how little one of them changes, and how little one reads against an
    unchanged pixel beside it."""

    def __init__(self, focused, unfocused):
        width, height = focused.size
        shown, before = focused.load(), unfocused.load()
        self.pixels = {(x, y) for x in range(width) for y in range(height)
                       if shown[x, y] != before[x, y]}
        self.change = min((contrast(shown[p], before[p]) for p in self.pixels), default=1.0)
        beside = [(p, (p[0] + dx, p[1] + dy)) for p in self.pixels
                  for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1))]
        self.against = min((contrast(shown[p], shown[q]) for p, q in beside
                            if q not in self.pixels and 0 <= q[0] < width and 0 <= q[1] < height),
                           default=1.0)

    def __repr__(self):
        return "%d pixels, changed by %.2f:1 at least, %.2f:1 against what is beside them" % (
            len(self.pixels), self.change, self.against)
