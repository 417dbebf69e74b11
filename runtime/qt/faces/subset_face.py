#!/usr/bin/env python3
"""Cuts a face down to the Western (Windows-1252) characters, the character set the window
description gives its fonts, and names the result anew: it is a derived face, which the
GUST Font License asks to go by another name, and its own name keeps it apart from a whole
copy of the face that a system may have installed.

usage: subset_face.py FACE FAMILY OUTPUT. Needs fontTools (Debian's python3-fonttools).
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Every character Windows-1252 has a glyph for: its printable ASCII, its 27 extras between
# 0x80 and 0x9F, and Latin-1's upper half.
WESTERN = bytes(range(0x20, 0x7F)).decode("ascii") + bytes(
    code for code in range(0x80, 0x100) if code not in (0x81, 0x8D, 0x8F, 0x90, 0x9D)
).decode("cp1252")

COPYRIGHT, FAMILY, STYLE, FULL_NAME, POSTSCRIPT_NAME = 0, 1, 2, 4, 6
LICENCE, LICENCE_URL = 13, 14


def main():
    face, family, output = sys.argv[1:4]
    font = TTFont(face, recalcTimestamp=False)  # the same bytes at every build
    options = subset.Options()
    options.name_IDs = [COPYRIGHT, FAMILY, STYLE, FULL_NAME, POSTSCRIPT_NAME, LICENCE,
                        LICENCE_URL]
    options.drop_tables += ["FFTM"]  # a font editor's time stamps
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=WESTERN)
    subsetter.subset(font)

    style = font["name"].getDebugName(STYLE)
    postscript = (family + "-" + style).replace(" ", "")
    names = {FAMILY: family, FULL_NAME: family + " " + style, POSTSCRIPT_NAME: postscript}
    for record in font["name"].names:
        if record.nameID in names:
            record.string = names[record.nameID]
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        top.FamilyName, top.FullName = family, family + " " + style
    font.save(output, reorderTables=True)


if __name__ == "__main__":
    main()
