"""An X desktop: Xvfb on a free display with a window manager on it, and how the tests look at
it and drive it, with xdotool, xprop, xwininfo and xclip, as a user would."""

import os
import re
import subprocess
import time

from desktop.base import Session, require, wait_until


class Manager:
    """An X window manager as a session runs it: its command, the name the desktop's own
    session start-up gives XDG_CURRENT_DESKTOP (None for a bare manager), and, where Alt+Tab
    from xdotool is not reliable, the D-Bus call that runs the same window switcher."""

    def __init__(self, command, desktop=None, switcher_call=None):
        self.command = command
        self.desktop = desktop
        self.switcher_call = switcher_call


OPENBOX = Manager(["openbox", "--sm-disable"])
METACITY = Manager(["metacity"])
XFWM4 = Manager(["xfwm4", "--compositor=off"])
MUTTER = Manager(["mutter", "--x11", "--replace", "--sm-disable"], desktop="GNOME")
# KWin's Alt+Tab does see xdotool's keys, but on a loaded machine KWin on Wayland at times
# never finished the switch and kept the keyboard, which broke the tests after it.
KWIN = Manager(["kwin_x11", "--replace"], desktop="KDE", switcher_call=[
    "--dest=org.kde.kglobalaccel", "/component/kwin",
    "org.kde.kglobalaccel.Component.invokeShortcut", "string:Walk Through Windows"])


class XSession(Session):
    """Xvfb under a window manager (a Manager), with the desktop's name where it has one."""

    PROBE = "kestrovel-probe"

    def __init__(self, manager=OPENBOX, width=1024, height=768):
        super().__init__()
        self.manager = manager
        self.switcher_call = manager.switcher_call
        self.size = (width, height)

    def begin(self):
        require("xdotool", "xprop", "xwininfo", "xmessage", self.manager.command[0])
        super().begin()
        self.env["DISPLAY"] = self.start_xvfb(*self.size)
        if self.manager.desktop:
            self.env["XDG_CURRENT_DESKTOP"] = self.manager.desktop
        # As an X session's start-up does: services the bus starts (KWin's shortcuts, the
        # accessibility bus, the speech server) know the display.
        self.run("dbus-update-activation-environment", "DISPLAY=" + self.env["DISPLAY"],
                 "XDG_CURRENT_DESKTOP=" + self.env.get("XDG_CURRENT_DESKTOP", ""))
        self.set_up_the_users_settings()
        self.spawn(self.manager.command)
        wait_until(self.manager_is_running)
        self.wait_until_managing()

    def set_up_the_users_settings(self):
        """What the desktop's user has chosen, in the session's home before the manager
        starts."""

    def manager_is_running(self):
        check = self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
        return check.returncode == 0 and "window id" in check.stdout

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
                wait_until(lambda: self.visible_windows(self.PROBE), timeout=2.0)
                return
            except TimeoutError:
                if time.monotonic() > deadline:
                    raise TimeoutError("the window manager showed no window within %.0f s" %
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

    def visible_windows(self, name):
        found = self.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % name,
                         check=False).stdout.split()
        return [int(w) for w in found]

    def wait_for_window(self, name, count=1, timeout=10.0):
        def shown():
            windows = self.visible_windows(name)
            return windows if len(windows) >= count else None

        return wait_until(shown, timeout)

    def is_viewable(self, window):
        return "IsViewable" in self.run("xwininfo", "-id", str(window)).stdout

    def window_property(self, window, name):
        return self.run("xprop", "-id", str(window), name).stdout

    def motif_functions(self, window):
        """The functions a window's Motif hints allow (0x08 minimise, 0x10 maximise)."""
        hints = self.window_property(window, "_MOTIF_WM_HINTS")
        return int(hints.split("=")[1].split(",")[1], 16)

    def window_size(self, window):
        info = self.run("xwininfo", "-id", str(window)).stdout
        return tuple(int(re.search(r"%s:\s+(\d+)" % side, info).group(1))
                     for side in ("Width", "Height"))

    def window_origin(self, window, env=None):
        """The top-left corner of a window (its client area) on its X display."""
        info = self.run("xwininfo", "-id", str(window), env=env).stdout
        return tuple(int(re.search(r"Absolute upper-left %s:\s+(-?\d+)" % axis, info).group(1))
                     for axis in "XY")

    def frame_extents(self, window):
        """The manager's frame around a window: left, right, top, bottom."""
        extents = self.window_property(window, "_NET_FRAME_EXTENTS")
        numbers = [int(n) for n in re.findall(r"\d+", extents.split("=")[-1])]
        return numbers if len(numbers) == 4 else [0] * 4

    def keys(self, *keys):
        """Keys as the user types them: to whatever has the focus."""
        self.run("xdotool", "key", *keys, env=self.input_env)

    def to_screen(self, x, y):
        """A point of the session's X display on the screen the user clicks."""
        return x, y

    def click(self, x, y):
        self.run("xdotool", "mousemove", "--sync", *map(str, self.to_screen(x, y)), "click",
                 "1", env=self.input_env)

    def switch_windows(self):
        """The desktop's window switcher, as a user runs it: Alt held while Tab is pressed,
        and let go once the switcher has taken the keyboard."""
        if self.switcher_call:
            self.run("dbus-send", "--session", "--print-reply", *self.switcher_call)
            return
        self.run("xdotool", "keydown", "alt", "key", "Tab", env=self.input_env)
        time.sleep(0.3)
        self.run("xdotool", "keyup", "alt", env=self.input_env)

    def focused_window(self):
        """The window that has the X input focus, or None."""
        focus = self.run("xdotool", "getwindowfocus", check=False)
        return int(focus.stdout) if focus.returncode == 0 and focus.stdout.strip() else None

    def screenshot(self, path):
        self.run("import", "-window", "root", path, env=self.input_env)


# Breeze Dark, as Plasma 5.27 writes it into kdeglobals.
BREEZE_DARK = """\
[Colors:Button]
BackgroundNormal=41,44,48
ForegroundNormal=252,252,252
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
[Colors:View]
BackgroundNormal=20,22,24
ForegroundNormal=252,252,252
[Colors:Window]
BackgroundNormal=32,35,38
ForegroundNormal=252,252,252
[General]
ColorScheme=BreezeDark
"""


class BreezeDarkSession(XSession):
    """KDE Plasma on X11 with the Breeze Dark colour scheme chosen."""

    def __init__(self):
        super().__init__(KWIN)

    def set_up_the_users_settings(self):
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "kdeglobals"), "w") as config:
            config.write(BREEZE_DARK)
        self.env["KDE_SESSION_VERSION"] = "5"
