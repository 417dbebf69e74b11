"""The desktops the launch tests cover and the desktops picture shows, the one list of them:
a name (the launch test's), a title for people, how its session is made, and its family,
which says what a user of that desktop expects of the window (tests/desktop/test_launch.py)."""

from harness.wayland import (GnomeShellSession, KWinWaylandSession, MutterWaylandSession,
                             WaylandSession)
from harness.x11 import KWIN, METACITY, MUTTER, OPENBOX, XFWM4, XSession


class Desktop:
    # The families: a bare X window manager; GNOME and KDE, on X11 or through XWayland on
    # their Wayland sessions; weston, with the program as a native Wayland client.
    FAMILIES = ("x11", "gnome", "kde", "weston")

    def __init__(self, name, title, session, family, wayland=False):
        assert family in self.FAMILIES
        self.name = name
        self.title = title
        self.session = session
        self.family = family
        self.wayland = wayland

    def __repr__(self):
        return self.name


DESKTOPS = [
    Desktop("openbox", "openbox", lambda: XSession(OPENBOX), "x11"),
    Desktop("metacity", "metacity", lambda: XSession(METACITY), "x11"),
    Desktop("xfwm4", "xfwm4", lambda: XSession(XFWM4), "x11"),
    Desktop("mutter", "mutter (GNOME, X11)", lambda: XSession(MUTTER), "gnome"),
    Desktop("kwin", "KWin (KDE, X11)", lambda: XSession(KWIN), "kde"),
    Desktop("gnomewayland", "mutter (GNOME, Wayland)", MutterWaylandSession, "gnome",
            wayland=True),
    Desktop("gnomeshell", "GNOME Shell (Wayland)", GnomeShellSession, "gnome", wayland=True),
    Desktop("kdewayland", "KWin (KDE, Wayland)", KWinWaylandSession, "kde", wayland=True),
    Desktop("wayland", "weston (Wayland)", WaylandSession, "weston", wayland=True),
]


def for_desktops(chosen):
    """Marks a launch test as one for the desktops of the list for which `chosen(desktop)`
    holds (tests/conftest.py parametrizes it over them)."""
    def mark(test):
        test.desktops = [desktop for desktop in DESKTOPS if chosen(desktop)]
        return test

    return mark
