"""The program's window as the desktop tests drive it from outside: where its controls sit
in the client area, and what a ten-roll line of a d100 looks like."""

import os

from desktop_sessions import wait_until

PICTURE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "background.jpg")

# Places in the client area, in pixels, from the window's description: an option's
# selector sits at the left of its box, vertically centred.
SELECTORS = {"opt10": (8 + 168 + 7, 360 + 48 + 8), "optd100": (232 + 168 + 7, 360 + 48 + 10),
             "opt3": (8 + 88 + 7, 360 + 24 + 8), "optD6": (232 + 96 + 7, 360 + 24 + 8)}
BUTTONS = {"cmdRoll": (8 + 40, 440 + 12), "cmdQuit": (376 + 40, 440 + 12),
           "txtDisp": (112 + 120, 440 + 9)}
TITLE = (16, 16, 16 + 433, 16 + 33)

# Ten faces of a d100: "1 : 100 : 37 : …".
TEN_FACES_OF_A_D100 = r"^\d{1,3}( : \d{1,3}){9}$"


def click(desktop, origin, place):
    desktop.click(origin[0] + place[0], origin[1] + place[1])


def roll_ten_d100(desktop, origin):
    """Ten rolls of a d100, chosen and rolled by clicks."""
    for place in (SELECTORS["opt10"], SELECTORS["optd100"], BUTTONS["cmdRoll"]):
        click(desktop, origin, place)


def display_text(desktop, origin):
    """What the display box holds, read back the way a user copies it."""
    desktop.set_clipboard("nothing copied")
    click(desktop, origin, BUTTONS["txtDisp"])
    desktop.keys("ctrl+a", "ctrl+c")

    def copied():
        text = desktop.clipboard()
        return text if text != "nothing copied" else None

    return wait_until(copied)



def wait_until_shown(desktop, window):
    """The window's client-area origin, once the screen shows its picture there."""
    from PIL import Image

    return desktop.wait_for_picture(window, Image.open(PICTURE).convert("RGB"))
