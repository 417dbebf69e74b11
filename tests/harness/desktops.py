"""The desktops the launch tests cover and the desktops picture shows, the one list of them:
a name (the launch test's), a title for people, how its session is made, and its family,
which says what a user of that desktop expects of the window (tests/desktop/test_launch.py)."""

from harness.wayland import (GnomeShellSession, KWinWaylandSession, MutterWaylandSession,
                             SwaySession, WaylandSession)
from harness.x11 import KWIN, METACITY, MUTTER, OPENBOX, XFWM4, XSession


class Family:
    """What a user of a family's desktops expects of the program's window: a normal window
    (reached again through the window switcher) or a utility one; kept off the taskbar, where
    the desktop has one; and, on its Wayland session, shown through XWayland. The runtime's
    own table of desktops (runtime/qt/desktop/desktops.h) must agree, desktop by desktop
    (test_desktops.py)."""

    def __init__(self, name, normal_window, skips_taskbar, through_xwayland):
        self.name = name
        self.normal_window = normal_window
        self.skips_taskbar = skips_taskbar
        self.through_xwayland = through_xwayland

    def __repr__(self):
        return self.name


# A bare X window manager; GNOME (which has no taskbar) and KDE, on X11 or through XWayland
# on their Wayland sessions; weston and sway, with the program as a native Wayland client
# (sway frames it, weston does not).
BARE_X11 = Family("x11", normal_window=False, skips_taskbar=True, through_xwayland=False)
GNOME = Family("gnome", normal_window=True, skips_taskbar=False, through_xwayland=True)
KDE = Family("kde", normal_window=True, skips_taskbar=True, through_xwayland=True)
WESTON = Family("weston", normal_window=False, skips_taskbar=True, through_xwayland=False)
SWAY = Family("sway", normal_window=False, skips_taskbar=True, through_xwayland=False)


class Desktop:
    def __init__(self, name, title, session, family, wayland=False):
        self.name = name
        self.title = title
        self.session = session
        self.family = family
        self.wayland = wayland

    def __repr__(self):
        return self.name


DESKTOPS = [
    Desktop("openbox", "openbox", lambda: XSession(OPENBOX), BARE_X11),
    Desktop("metacity", "metacity", lambda: XSession(METACITY), BARE_X11),
    Desktop("xfwm4", "xfwm4", lambda: XSession(XFWM4), BARE_X11),
    Desktop("mutter", "mutter (GNOME, X11)", lambda: XSession(MUTTER), GNOME),
    Desktop("kwin", "KWin (KDE, X11)", lambda: XSession(KWIN), KDE),
    Desktop("gnomewayland", "mutter (GNOME, Wayland)", MutterWaylandSession, GNOME,
            wayland=True),
    Desktop("gnomeshell", "GNOME Shell (Wayland)", GnomeShellSession, GNOME, wayland=True),
    Desktop("kdewayland", "KWin (KDE, Wayland)", KWinWaylandSession, KDE, wayland=True),
    Desktop("wayland", "weston (Wayland)", WaylandSession, WESTON, wayland=True),
    Desktop("sway", "sway (Wayland)", SwaySession, SWAY, wayland=True),
]


def for_desktops(chosen):
    """The mark of a launch test for the desktops of the list for which `chosen(desktop)`
    holds (tests/conftest.py parametrizes it over them)."""
    import pytest  # here: the desktops picture's tool reads the list without pytest

    return pytest.mark.for_desktops([desktop for desktop in DESKTOPS if chosen(desktop)])
