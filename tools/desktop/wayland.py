"""Wayland desktops: weston, with the program as a native Wayland client, and GNOME's and
KDE's own compositors as their Wayland sessions run them, with XWayland. Each compositor
draws into a window of an Xvfb of the session's own and takes its keyboard and pointer from
there (the headless backends have no seat, so nothing could type or click there): that Xvfb
is the session's input_env, where keys, clicks and screenshots go."""

import os
import shutil
import subprocess
import tempfile
import time

from desktop.base import Session, require, wait_until
from desktop.x11 import KWIN, MUTTER, Manager, XSession

SOCKET = "kestrovel-wayland"


class NestedWaylandSession(XSession):
    """A desktop's own compositor on Wayland, nested in a window of its own Xvfb (under
    openbox there, with no keys of its own, so that the nested window has the keyboard).
    Programs get the desktop's Wayland session: WAYLAND_DISPLAY, DISPLAY naming its XWayland,
    XDG_SESSION_TYPE=wayland and XDG_CURRENT_DESKTOP; the X queries (windows, focus) look at
    that XWayland display."""

    PROGRAM = None  # the compositor's program
    COMPOSITOR = None  # a Manager: the desktop's name and how its switcher runs
    HOST_MANAGER = Manager(["openbox", "--sm-disable", "--config-file", os.path.join(
        os.path.dirname(__file__), "..", "openbox_without_keys.xml")])

    def __init__(self, scale=1):
        # The output, 1024 x 768 in the session's layout, in its window of scale times that.
        self.scale = scale
        super().__init__(self.HOST_MANAGER, 256 + round(1024 * scale), 256 + round(768 * scale))
        self.switcher_call = self.COMPOSITOR.switcher_call
        self._input_env = None  # the host Xvfb's, once the compositor runs on it
        self.output_origin = None

    @property
    def input_env(self):
        return self._input_env or self.env

    def begin(self):
        require(self.PROGRAM, "Xwayland")
        super().begin()
        self.prepare()
        log_path = os.path.join(self.runtime_dir, "compositor.log")
        with open(log_path, "w") as log:
            compositor = self.spawn(self.compositor_command(), stdout=log,
                                    stderr=subprocess.STDOUT)
        xwayland = wait_until(lambda: self.xwayland_env(log_path), timeout=20)
        wait_until(lambda: os.path.exists(os.path.join(self.runtime_dir, SOCKET)))
        self._input_env = dict(self.env)
        self.env.update(xwayland, WAYLAND_DISPLAY=SOCKET, XDG_SESSION_TYPE="wayland",
                        XDG_CURRENT_DESKTOP=self.COMPOSITOR.desktop)
        # The compositor's output: its window on the Xvfb.
        output = wait_until(lambda: self.run(
            "xdotool", "search", "--onlyvisible", "--pid", str(compositor.pid),
            env=self.input_env, check=False).stdout.split())[0]
        self.output_origin = self.window_origin(output, env=self.input_env)
        # The pointer's first entry into the output is not a click's: it starts there.
        self.run("xdotool", "mousemove", "--sync", *map(str, self.to_screen(1, 1)),
                 env=self.input_env)

    def prepare(self):
        """What the compositor needs in place before it starts."""

    def compositor_command(self):
        raise NotImplementedError

    def xwayland_env(self, log_path):
        """The variables that reach XWayland, read from the compositor's log once there."""
        raise NotImplementedError

    def to_screen(self, x, y):
        return self.output_origin[0] + x, self.output_origin[1] + y


class MutterWaylandSession(NestedWaylandSession):
    """GNOME's compositor, mutter, on Wayland."""

    PROGRAM = "mutter"
    COMPOSITOR = MUTTER

    def prepare(self):
        """GNOME's own layout shows a close button only, on every window; this session's
        shows minimise and maximise too, wherever a window allows them. At a scale other
        than 1 its output is scaled as Settings' fractional scaling does."""
        settings = os.path.join(self.home, ".config", "glib-2.0", "settings")
        os.makedirs(settings)
        with open(os.path.join(settings, "keyfile"), "w") as keyfile:
            keyfile.write("[org/gnome/desktop/wm/preferences]\n"
                          "button-layout=':minimize,maximize,close'\n")
            if self.scale != 1:
                keyfile.write("[org/gnome/mutter]\n"
                              "experimental-features=['scale-monitor-framebuffer']\n")
        self.env["GSETTINGS_BACKEND"] = "keyfile"
        if self.scale != 1:
            self.env.update(
                MUTTER_DEBUG_DUMMY_MODE_SPECS="%dx%d" % (1024 * self.scale, 768 * self.scale),
                MUTTER_DEBUG_DUMMY_MONITOR_SCALES=str(self.scale))

    def compositor_command(self):
        return ["mutter", "--nested", "--wayland", "--wayland-display=" + SOCKET]

    def xwayland_env(self, log_path):
        with open(log_path) as log:
            display = next((line.split("display ")[1].split(",")[0] for line in log
                            if "Using public X11 display" in line), None)
        # XWayland lets in the clients that present mutter's key for it.
        key = [name for name in os.listdir(self.runtime_dir)
               if name.startswith(".mutter-Xwaylandauth.")]
        if not display or not key:
            return None
        return {"DISPLAY": display, "XAUTHORITY": os.path.join(self.runtime_dir, key[0])}


class GnomeShellSession(MutterWaylandSession):
    """GNOME Shell itself on Wayland, nested as mutter is. It asks the system bus for the
    machine's services (accounts, permissions, the display manager): the session gives it
    a private one with none, and it goes on without them. It starts in the overview, as at
    login; the session leaves it with Escape, as a user does, before anything is launched."""

    PROGRAM = "gnome-shell"
    SYSTEM_BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <!-- The session bus's own policy, which lets everything through. -->
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    <allow user="*"/>
  </policy>
</busconfig>
"""

    def prepare(self):
        super().prepare()
        config = os.path.join(self.runtime_dir, "system-bus.conf")
        with open(config, "w") as file:
            file.write(self.SYSTEM_BUS % os.path.join(self.runtime_dir, "system_bus"))
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.start_bus("--config-file=" + config)

    def compositor_command(self):
        return ["gnome-shell", "--nested", "--wayland", "--wayland-display=" + SOCKET]

    def begin(self):
        super().begin()
        wait_until(self.overview_active, timeout=20)
        self.keys("Escape")
        wait_until(lambda: self.overview_active() is False, timeout=10)

    def framebuffer_image(self):
        """The shell's whole stage at its outputs' own pixels, as PIL RGB image. Nested, the
        shell shows its output in a window of the layout's size, which a screenshot of the
        host takes; its own screenshot takes the framebuffer. It serves only the screenshot
        tools it knows, by their bus names: this takes one of their names, on the session's
        own bus."""
        from gi.repository import Gio, GLib
        from PIL import Image

        bus = Gio.DBusConnection.new_for_address_sync(
            self.env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        try:
            bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "RequestName", GLib.Variant("(su)", ("org.gnome.Screenshot", 4)),
                          None, Gio.DBusCallFlags.NONE, 5000, None)
            path = os.path.join(self.runtime_dir, "framebuffer.png")

            def taken():
                try:
                    bus.call_sync("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                                  "org.gnome.Shell.Screenshot", "Screenshot",
                                  GLib.Variant("(bbs)", (False, False, path)), None,
                                  Gio.DBusCallFlags.NONE, 10000, None)
                except GLib.Error:
                    return False  # until the shell has seen the name taken
                return True

            wait_until(taken, timeout=10, interval=0.2)
            with Image.open(path) as image:
                return image.convert("RGB")
        finally:
            bus.close_sync(None)

    def overview_active(self):
        """Whether the shell shows its overview; None while it does not answer yet."""
        answer = self.run("dbus-send", "--session", "--print-reply", "--dest=org.gnome.Shell",
                          "/org/gnome/Shell", "org.freedesktop.DBus.Properties.Get",
                          "string:org.gnome.Shell", "string:OverviewActive", check=False)
        if answer.returncode != 0:
            return None
        return "boolean true" in answer.stdout


class KWinWaylandSession(NestedWaylandSession):
    """KDE's compositor, KWin, on Wayland. Debian's kwin_wayland carries a file capability
    that a process without it may not execute, so the session runs a plain copy of it."""

    PROGRAM = "kwin_wayland"
    COMPOSITOR = KWIN

    def prepare(self):
        self.binary = os.path.join(self.runtime_dir, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), self.binary)

    def compositor_command(self):
        # KWin starts `env` once XWayland runs: its output says what a program gets.
        return [self.binary, "--x11-display", self.env["DISPLAY"], "--socket", SOCKET,
                "--width", "1024", "--height", "768", "--scale", str(self.scale), "--xwayland",
                "env"]

    def xwayland_env(self, log_path):
        with open(log_path, errors="replace") as log:
            told = dict(line.rstrip("\n").split("=", 1) for line in log
                        if line.startswith(("DISPLAY=", "XAUTHORITY=")))
        # Its XWayland asks for no key: an empty XAUTHORITY is left out.
        return {name: value for name, value in told.items() if value} or None


class WaylandSession(Session):
    """weston, with the program as a native Wayland client (no DISPLAY). Its screen is large,
    since weston places each new window further down and to the right."""

    def __init__(self, width=1600, height=1200):
        super().__init__()
        self.size = (width, height)
        self.x_display = None

    @property
    def input_env(self):
        return dict(self.env, DISPLAY=self.x_display)

    def begin(self):
        require("weston", "weston-screenshooter", "xdotool")
        super().begin()
        self.x_display = self.start_xvfb(*self.size)
        width, height = self.size
        self.spawn(["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=" + SOCKET,
                    "--width=%d" % width, "--height=%d" % height, "--idle-time=0", "--debug"],
                   env=self.input_env)
        wait_until(lambda: os.path.exists(os.path.join(self.runtime_dir, SOCKET)))
        self.env["WAYLAND_DISPLAY"] = SOCKET
        self.env["XDG_SESSION_TYPE"] = "wayland"
        # The compositor's output fills the Xvfb; the pointer has to be over it for its
        # keys to reach the compositor.
        self.point_at(width // 2, height - 1)

    def xdotool(self, *arguments):
        self.run("xdotool", *arguments, env=self.input_env)

    def keys(self, *keys):
        self.xdotool("key", *keys)

    def point_at(self, x, y):
        # weston's X11 backend moves its pointer by the host pointer's motion, so the pointer
        # is first pressed into the top-left corner, then moved by the whole offset.
        for place in ((0, 0), (0, 0), (x, y)):
            self.xdotool("mousemove", str(place[0]), str(place[1]))
            time.sleep(0.2)

    def click(self, x, y):
        self.point_at(x, y)
        self.xdotool("click", "1")

    def screenshot(self, path):
        folder = tempfile.mkdtemp(dir=self.runtime_dir)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=folder, check=True,
                       capture_output=True, timeout=30)
        shot, = os.listdir(folder)
        shutil.move(os.path.join(folder, shot), path)
        os.rmdir(folder)
