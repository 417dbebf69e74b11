"""An X desktop: Xvfb on a free display with a window manager on it, looked at through
python3-xlib and driven with xdotool and xclip, as a user would."""

import contextlib
import os
import subprocess
import time

from harness.base import Session, TimedOut, require, wait_for, wait_until_still
from harness.xwindows import XDisplay


class Manager:
    """An X window manager as a session runs it: its command, the name the desktop's own
    session start-up gives XDG_CURRENT_DESKTOP (None for a bare manager), where Alt+Tab
    from xdotool is not reliable, the name of the global shortcut (KDE's) that runs the same
    window switcher, and the services the desktop's start-up runs before it, where the
    release has them: their bus names and programs."""

    def __init__(self, command, desktop=None, switcher_shortcut=None, services=()):
        self.command = command
        self.desktop = desktop
        self.switcher_shortcut = switcher_shortcut
        self.services = services


OPENBOX = Manager(["openbox", "--sm-disable"])
METACITY = Manager(["metacity"])
XFWM4 = Manager(["xfwm4", "--compositor=off"])
MUTTER = Manager(["mutter", "--x11", "--replace", "--sm-disable"], desktop="GNOME")
# KWin's Alt+Tab does see xdotool's keys, but on a loaded machine KWin on Wayland at times
# never finished the switch and kept the keyboard, which broke the tests after it.
# Plasma 6 (Debian 13) runs the global shortcuts' service as a daemon of its own on X11, which
# Plasma 5's bus started on demand.
KWIN = Manager(["kwin_x11", "--replace"], desktop="KDE", switcher_shortcut="Walk Through Windows",
               services=[("org.kde.kglobalaccel",
                          "/usr/lib/x86_64-linux-gnu/libexec/kglobalacceld")])


class XSession(Session):
    """Xvfb under a window manager (a Manager), with the desktop's name where it has one.
    `x` is its X display, as the tests look at it."""

    PROBE = "kestrovel-probe"

    def __init__(self, manager=OPENBOX, width=1024, height=768, scheme=None):
        super().__init__()
        self.manager = manager
        self.scheme = scheme  # the colour scheme the user has chosen (harness.colour_schemes)
        self.desktop_name = manager.desktop
        self.size = (width, height)
        self.x = None

    def begin(self):
        require("xdotool", "xclip", "xmessage", self.manager.command[0])
        super().begin()
        self.env["DISPLAY"] = self.start_xvfb(*self.size)
        self.x = self.connect(self.env)
        if self.manager.desktop:
            self.env["XDG_CURRENT_DESKTOP"] = self.manager.desktop
        # As an X session's start-up does: services the bus starts (KWin's shortcuts, the
        # accessibility bus, the speech server) know the display.
        self.bus.tell_activated_services(DISPLAY=self.env["DISPLAY"],
                                         XDG_CURRENT_DESKTOP=self.env.get("XDG_CURRENT_DESKTOP", ""))
        if self.scheme:
            self.scheme(self)
        for name, program in self.manager.services:
            if os.path.exists(program):
                self.spawn([program], log=os.path.basename(program) + ".log")
                wait_for("%s on the bus" % name, lambda: self.bus.has_owner(name))
        manager = self.spawn(self.manager.command, log="window-manager.log")
        wait_for("the window manager %s to announce itself" % self.manager.command[0],
                 lambda: self.x.manager_is_running() or manager.poll() is not None)
        if manager.poll() is not None:
            raise RuntimeError("%s ended at start with status %d (%s)" % (
                self.manager.command[0], manager.returncode, self.logs))
        self.wait_until_managing()

    def connect(self, env):
        """A connection to the X display of `env`, closed with the session."""
        display = XDisplay(env["DISPLAY"], env.get("XAUTHORITY"))
        self.cleanups.callback(display.close)
        return display

    def wait_until_managing(self, timeout=30.0):
        """Waits until the manager shows a new window. A manager announces itself before it
        has finished starting, and some lose a window mapped meanwhile: openbox, loading its
        theme's fonts for a second or more while the font cache is cold, never shows it. A
        probe window is opened until one is shown."""
        deadline = time.monotonic() + timeout
        while True:
            probe = subprocess.Popen(["xmessage", "-title", self.PROBE, "-geometry", "+0+0",
                                      "probe"], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            try:
                self.wait_for_window(self.PROBE, timeout=2.0)
                return
            except TimedOut:
                if time.monotonic() > deadline:
                    raise TimedOut("the window manager showed no window within %.0f s" %
                                   timeout) from None
            finally:
                probe.kill()
                probe.wait()

    def set_clipboard(self, text):
        # xclip stays behind to serve the selection: it must not hold our pipes.
        subprocess.run(["xclip", "-selection", "clipboard"], env=self.env, check=True,
                       input=text, text=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)

    def clipboard(self):
        return self.run("xclip", "-o", "-selection", "clipboard", check=False).stdout

    def selection(self):
        """What is selected, as X programs hold it for a middle click."""
        return self.run("xclip", "-o", "-selection", "primary", check=False).stdout

    def wait_for_window(self, name, timeout=10.0):
        """The first viewable window named `name` that the window manager manages (it has a
        WM_STATE), once there is one. mutter 48 draws each frame in a window of its frames
        client that carries the framed window's name, and that window can show first."""
        def managed():
            return [wid for wid in self.x.visible_windows(name)
                    if self.x.property(wid, "WM_STATE")]

        return wait_for("a window named %r shown" % name, managed, timeout, interval=0.1,
                        seen=lambda: "the windows %s" % self.x.names_shown())[0]

    def window_origin(self, window):
        """The top-left corner of a window's client area on the screen the user looks at;
        None once it is gone."""
        geometry = self.x.geometry(window)
        return self.to_screen(*geometry[:2]) if geometry else None

    def keys(self, *keys):
        """Keys as the user types them: to whatever has the focus."""
        self.run("xdotool", "key", *keys, env=self.input_env)

    def to_screen(self, x, y):
        """A point of the session's X display on the screen the user clicks."""
        return x, y

    def click(self, x, y):
        """A click at a point of the screen the user looks at."""
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1",
                 env=self.input_env)

    def switch_back_to(self, window):
        """Brings `window` back with the desktop's window switcher, as a user runs it: Alt
        held while Tab is pressed, and let go once the switcher has taken the keyboard (its
        popup shows, or the focus has moved already). Let go sooner, GNOME Shell's switcher
        can miss the release and keep the keyboard. Tried again, as a user does, only where
        the desktop loses keys under load (LOSES_KEYS_UNDER_LOAD): there a switcher can
        stay open once Alt is let go, holding every key and click from then on (nested GNOME
        Shell 48, busy: 3 sessions in 30), or bring back the window it was over."""
        def back():
            return self.focused_window() == window

        if self.manager.switcher_shortcut:
            self.run_shortcut(self.manager.switcher_shortcut)
        elif not self.LOSES_KEYS_UNDER_LOAD:
            self.hold_alt_through_tab()
        else:
            for _ in range(3):
                self.hold_alt_through_tab()
                with contextlib.suppress(TimedOut):
                    wait_for("the window switcher to end as Alt is let go", back, timeout=10.0)
                if back():
                    break
                self.keys("Escape")  # a switcher left open closes, as a user closes it
        wait_for("the window switcher to give the window the focus back", back, timeout=20.0,
                 seen=lambda: "the focus on %s" % self.focused_window())
        self.after_switcher()

    def after_switcher(self):
        """What the desktop's switcher leaves to be put right, as a user would."""


    def hold_alt_through_tab(self):
        """Alt held through Tab until the switcher takes the keyboard, for 10 s at most, then
        let go; whether it took it."""
        focus, before = self.focused_window(), self.still_centre()
        self.run("xdotool", "keydown", "alt", "key", "Tab", env=self.input_env)
        try:
            wait_for("the window switcher to take the keyboard",
                     lambda: self.focused_window() != focus
                     or differs(centre_of(self.screen_image()), before), timeout=10.0,
                     interval=0.1)
            return True
        except TimedOut:
            return False
        finally:
            self.run("xdotool", "keyup", "alt", env=self.input_env)

    def still_centre(self):
        """The screen's middle once it holds still: a window the desktop is still showing
        (GNOME Shell's opening animation) would pass for the switcher's popup."""
        return wait_until_still("the middle of the screen still",
                                lambda: centre_of(self.screen_image()),
                                same=lambda a, b: not differs(a, b), interval=0.1)

    def run_shortcut(self, name):
        """One of KWin's global shortcuts, as its key runs it."""
        self.bus.call("org.kde.kglobalaccel", "/component/kwin", "org.kde.kglobalaccel.Component",
                      "invokeShortcut", "(s)", name)

    def focused_window(self):
        return self.x.focused_window()

    def settle(self, window, timeout=3.0):
        """Waits until a program's new window has the focus its program asks for as it shows,
        or for `timeout`; whether it has it. mutter 43 ends on an X error when a window goes
        while it is still taking in the user-time window that Qt names as it asks for the
        focus; once the window has the focus, mutter has taken that in."""
        try:
            wait_for("the window to have the focus", lambda: self.focused_window() == window,
                     timeout=timeout)
            return True
        except TimedOut:
            return False

    def close_windows(self, name):
        windows = self.x.visible_windows(name)
        for window in windows:
            self.settle(window, timeout=3.0 / len(windows))
            self.x.close_window(window)
        return bool(windows)

    def screen_image(self):
        return self.x.image()


def centre_of(screen):
    """The middle ninth of a screen, where a switcher's popup shows."""
    width, height = screen.size
    return screen.crop((width // 3, height // 3, width * 2 // 3, height * 2 // 3))


def differs(image, other):
    """Whether two pictures of one size differ by more than a pixel's noise, on average."""
    from PIL import ImageChops, ImageStat

    return sum(ImageStat.Stat(ImageChops.difference(image, other)).mean) / 3 > 2


