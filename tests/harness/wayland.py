"""Wayland desktops: weston, with the program as a native Wayland client, and GNOME's and
KDE's own compositors as their Wayland sessions run them, with XWayland. Each compositor
draws into a window of an Xvfb of the session's own and takes its keyboard and pointer from
there (the headless backends have no seat, so nothing could type or click there): that Xvfb
is the session's input_env, where keys, clicks and screenshots go."""

import contextlib
import os
import shutil
import tempfile
import time

from gi.repository import GLib

from harness.base import (Session, end_processes, processes_naming, require,
                          reserved_user_id, wait_for)
from harness.sway_ipc import SwayIpc
from harness.x11 import KWIN, MUTTER, Manager, XSession

SOCKET = "kestrovel-wayland"
ALT = 0x08  # X's modifier mask for Alt (Mod1)


class NestedWaylandSession(XSession):
    """A desktop's own compositor on Wayland, nested in a window of its own Xvfb (under
    openbox there, with no keys of its own, so that the nested window has the keyboard).
    Programs get the desktop's Wayland session: WAYLAND_DISPLAY, DISPLAY naming its XWayland,
    XDG_SESSION_TYPE=wayland and XDG_CURRENT_DESKTOP; `x` looks at that XWayland display,
    `host` at the Xvfb, whose screen the user sees."""

    PROGRAM = None  # the compositor's program
    # A Manager: the desktop's name. Its switcher runs from Alt+Tab, which the nested
    # compositor's window takes from the host's keyboard (the X11 session's KWin alone is
    # driven through its shortcut's name, x11.XSession.switch_back_to).
    COMPOSITOR = None
    # Whether it runs XWayland, which `x` then looks at; without, its programs get no X
    # display and `x` is None.
    XWAYLAND = True
    HOST_MANAGER = Manager(["openbox", "--sm-disable", "--config-file", os.path.join(
        os.path.dirname(__file__), "openbox_without_keys.xml")])

    def __init__(self, scale=1, scheme=None):
        # The output, 1024 x 768 in the session's layout, in its window of scale times that.
        self.scale = scale
        super().__init__(self.HOST_MANAGER, 256 + round(1024 * scale), 256 + round(768 * scale),
                         scheme)
        self.desktop_name = self.COMPOSITOR.desktop
        self._input_env = None  # the host Xvfb's, once the compositor runs on it
        self.host = None
        self.output_origin = None

    @property
    def input_env(self):
        return self._input_env or self.env

    def begin(self):
        require(self.PROGRAM, *(["Xwayland"] if self.XWAYLAND else []))
        super().begin()
        self.prepare()
        compositor = self.spawn(self.compositor_command(), log="compositor.log",
                                **self.compositor_options())
        log_path = os.path.join(self.logs, "compositor.log")

        def started():
            if compositor.poll() is not None:
                raise RuntimeError("%s ended at start with status %d (%s)" % (
                    self.PROGRAM, compositor.returncode, log_path))
            return self.programs_env(log_path)

        told = wait_for("%s to start%s" % (self.PROGRAM, " XWayland" if self.XWAYLAND else ""),
                        started, timeout=30, interval=0.1,
                        seen=lambda: "the log %s" % log_path)
        self._input_env = dict(self.env)
        self.env.update(WAYLAND_DISPLAY=SOCKET, XDG_SESSION_TYPE="wayland",
                        XDG_CURRENT_DESKTOP=self.desktop_name)
        self.env.update(told)
        wait_for("the Wayland socket", lambda: os.path.exists(os.path.join(
            self.runtime_dir, self.env["WAYLAND_DISPLAY"])))
        self.host = self.x
        if self.XWAYLAND:
            self.x = self.connect(self.env)
        else:
            del self.env["DISPLAY"]
            self.x = None
        # The compositor's output: its window on the Xvfb.
        output = wait_for("the compositor's window on the host display",
                          lambda: self.output_windows(compositor),
                          seen=lambda: "the windows %s" % self.host.names_shown())[0]
        self.output_origin = self.host.geometry(output)[:2]
        # The pointer's first entry into the output is not a click's: it starts there, in the
        # middle of its left edge. Not in a corner, where GNOME Shell and KWin keep actions of
        # their own (the top-left one opens their overviews).
        x, y = self.to_screen(1, round(768 * self.scale) // 2)
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), env=self.input_env)

    def prepare(self):
        """What the compositor needs in place before it starts."""

    def compositor_command(self):
        raise NotImplementedError

    def compositor_options(self):
        """How the compositor's process is started, beyond its command (subprocess's)."""
        return {}

    def output_windows(self, compositor):
        """The compositor's windows on the host display, once shown: its outputs."""
        return self.host.visible_windows(pid=compositor.pid)

    def programs_env(self, log_path):
        """The variables the compositor gives its programs (XWayland's display, the Wayland
        socket where it is not SOCKET), once it has told them (in its log, or a file)."""
        raise NotImplementedError

    def to_screen(self, x, y):
        return self.output_origin[0] + x, self.output_origin[1] + y

    def screen_image(self):
        return self.host.image()


class MutterWaylandSession(NestedWaylandSession):
    """GNOME's compositor, mutter, on Wayland."""

    PROGRAM = "mutter"
    COMPOSITOR = MUTTER

    # The session's user's settings. GNOME's own layout shows a close button only, on every
    # window; this session's shows minimise and maximise too, wherever a window allows them.
    # Notifications do not disturb: GNOME Shell's first-start notices (run as root, that it
    # is a privileged user's session; that screen locking needs GNOME's display manager)
    # would cover the top of the screen, title bars included, for seconds at any time. GNOME
    # binds no key to fullscreen; the user has Super+F.
    SETTINGS = ("[org/gnome/desktop/wm/preferences]\n"
                "button-layout=':minimize,maximize,close'\n"
                "[org/gnome/desktop/wm/keybindings]\n"
                "toggle-fullscreen=['<Super>f']\n"
                "[org/gnome/desktop/notifications]\n"
                "show-banners=false\n")

    def prepare(self):
        """The user's settings; at a scale other than 1 the output is scaled as Settings'
        fractional scaling does."""
        settings = os.path.join(self.home, ".config", "glib-2.0", "settings")
        os.makedirs(settings, exist_ok=True)
        # After what the user's colour scheme has written there.
        with open(os.path.join(settings, "keyfile"), "a") as keyfile:
            keyfile.write(self.SETTINGS)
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

    def programs_env(self, log_path):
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
    # Nested GNOME Shell 43 and 48, on a machine busy with every core, took more than 5 s to
    # show its switcher, at times never showed it until Alt+Tab came again, and at times lost
    # Ctrl+A and Ctrl+C sent to the window.
    LOSES_KEYS_UNDER_LOAD = True
    # Nested GNOME Shell 48, on a machine busy with every core, at times passed no key on to
    # XWayland's windows for the rest of its session, from its start on, while it still took
    # Super itself; clicks still went through (3 sessions in 30).
    COPIES_BY_SELECTION = True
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
        wait_for("GNOME Shell's overview at start", self.overview_active, timeout=20)
        self.keys("Escape")
        wait_for("GNOME Shell's overview closed", lambda: self.overview_active() is False)

    def after_switcher(self):
        """Nested GNOME Shell 48, busy, at times leaves XWayland holding the Alt its switcher
        took, for the rest of the session (3 sessions in 30): XWayland's windows then take
        Ctrl+A as Ctrl+Alt+A. Alt pressed and let go again, as a user would, lets it go."""
        if self.x.modifiers() & ALT and not self.host.modifiers() & ALT:
            self.keys("alt")
            wait_for("XWayland to let Alt go", lambda: not self.x.modifiers() & ALT,
                     timeout=5.0)

    def framebuffer_image(self):
        """The shell's whole stage at its outputs' own pixels, as PIL RGB image. Nested, the
        shell shows its output in a window of the layout's size, which a screenshot of the
        host takes; its own screenshot takes the framebuffer. It serves only the screenshot
        tools it knows, by their bus names: this takes one of their names, on the session's
        own bus."""
        from PIL import Image

        self.bus.own("org.gnome.Screenshot")
        path = os.path.join(self.runtime_dir, "framebuffer.png")
        with contextlib.suppress(FileNotFoundError):
            os.remove(path)

        def taken():
            try:
                success, _ = self.bus.call(
                    "org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                    "org.gnome.Shell.Screenshot", "Screenshot", "(bbs)", False, False, path)
            except GLib.Error as refused:
                return refused.message  # until the shell has seen the name taken
            return success and os.path.exists(path)

        wait_for("GNOME Shell's screenshot", lambda: taken() is True, interval=0.2,
                 seen=taken)
        with Image.open(path) as image:
            pixels = image.convert("RGB")
        # The pixels alone: the file's text names the second it was taken, and PIL counts
        # two pictures of the same pixels taken in two seconds unequal.
        pixels.info.clear()
        return pixels

    def overview_active(self):
        """Whether the shell shows its overview; None while it does not answer yet."""
        try:
            return self.bus.get("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell",
                                "OverviewActive")
        except GLib.Error:
            return None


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

    def begin(self):
        super().begin()
        # KWin 6 (Debian 13) leaves its nested output unscaled whatever --scale says: the
        # session scales it as System Settings does, through kscreen-doctor. KWin 5 takes
        # --scale, and the same scale set again there changes nothing.
        if self.scale != 1 and shutil.which("kscreen-doctor"):
            self.run("kscreen-doctor", "output.X11-0.scale.%g" % self.scale)

    def programs_env(self, log_path):
        with open(log_path, errors="replace") as log:
            told = dict(line.rstrip("\n").split("=", 1) for line in log
                        if line.startswith(("DISPLAY=", "XAUTHORITY=")))
        # Its XWayland asks for no key: an empty XAUTHORITY is left out.
        return {name: value for name, value in told.items() if value} or None


class SwaySession(NestedWaylandSession):
    """sway, with the program as a native Wayland client, nested as the others are and with
    sway's own default keys for what the tests do. sway will not run as root, as the tests
    may (CI runs them so): there it runs as a user of the session's own, an id that no
    account has (base.reserved_user_id), in a runtime folder and home of its own. Its
    programs reach its Wayland socket by the socket's full path, their own runtime folder
    the session's."""

    PROGRAM = "sway"
    COMPOSITOR = Manager(["sway"], desktop="sway")
    # Its XWayland would let in its own user's programs alone.
    XWAYLAND = False
    # Its default configuration's keys (Super as $mod) for the states and the close; no
    # bar, no wallpaper. `exec` runs once sway listens: what its programs get goes to a file.
    CONFIG = ("xwayland disable\n"
              "set $mod Mod4\n"
              "bindsym $mod+Shift+space floating toggle\n"
              "bindsym $mod+f fullscreen toggle\n"
              "bindsym $mod+Shift+q kill\n"
              "bindsym $mod+1 workspace number 1\n"
              "bindsym $mod+2 workspace number 2\n"
              "exec env > %(told)s.part && mv %(told)s.part %(told)s\n")

    def prepare(self):
        self.user_id = None
        if os.geteuid() == 0:
            reserved = reserved_user_id()
            self.user_id = next(reserved)
            self.cleanups.callback(reserved.close)  # once its processes are gone, below
        # In the machine's temporary folder: the test's own (TMPDIR) is closed to others.
        self.own_dir = tempfile.mkdtemp(prefix="kestrovel-sway-", dir="/tmp")
        self.cleanups.callback(shutil.rmtree, self.own_dir, ignore_errors=True)
        self.cleanups.callback(
            lambda: end_processes(processes_naming("XDG_RUNTIME_DIR", self.own_dir)))
        if self.user_id is not None:
            os.chown(self.own_dir, self.user_id, self.user_id)
        self.told = os.path.join(self.own_dir, "environment")
        self.ipc = None
        self.config = os.path.join(self.own_dir, "config")
        with open(self.config, "w") as config:
            config.write(self.CONFIG % {"told": self.told})

    def compositor_command(self):
        return ["sway", "--config", self.config]

    def compositor_options(self):
        # wlroots draws into a window of the host's X display, with no GPU: by pixman.
        env = {name: self.env[name] for name in ("PATH", "LANG", "DISPLAY") if name in self.env}
        env.update(HOME=self.own_dir, XDG_RUNTIME_DIR=self.own_dir, WLR_BACKENDS="x11",
                   WLR_RENDERER="pixman", WLR_X11_OUTPUTS="1")
        options = {"env": env}
        if self.user_id is not None:
            options.update(user=self.user_id, group=self.user_id, extra_groups=[])
        return options

    def programs_env(self, log_path):
        if not os.path.exists(self.told):
            return None
        with open(self.told) as told:
            env = dict(line.rstrip("\n").split("=", 1) for line in told if "=" in line)
        return {"SWAYSOCK": env["SWAYSOCK"],
                "WAYLAND_DISPLAY": os.path.join(self.own_dir, env["WAYLAND_DISPLAY"])}

    def begin(self):
        super().begin()
        self.ipc = SwayIpc(self.env["SWAYSOCK"])

    def output_windows(self, compositor):
        # wlroots names its output's window so, and gives it no _NET_WM_PID.
        return self.host.visible_windows(name="wlroots - X11-1")

    def close_windows(self, name):
        """sway's own close (its kill command, the close key's), asked of each of the
        windows titled `name`."""
        windows = [node for node in self.ipc.windows() if node.get("name") == name]
        for node in windows:
            self.ipc.command("[con_id=%d] kill" % node["id"])
        return bool(windows)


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
                   env=self.input_env, log="compositor.log")
        wait_for("weston's Wayland socket",
                 lambda: os.path.exists(os.path.join(self.runtime_dir, SOCKET)))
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

    def screen_image(self):
        """weston's own screenshot of its output."""
        from PIL import Image

        with tempfile.TemporaryDirectory(dir=self.runtime_dir) as folder:
            self.run("weston-screenshooter", cwd=folder)
            shot, = os.listdir(folder)
            with Image.open(os.path.join(folder, shot)) as image:
                return image.convert("RGB")
