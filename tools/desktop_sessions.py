"""Real desktops for the real program: an X server under a window manager, or a Wayland
compositor, each with its own D-Bus session, torn down afterwards.

XSession runs Xvfb with openbox, metacity, xfwm4, mutter (GNOME's) or KWin (KDE's); WineSession adds a Wine prefix to one
under openbox. WaylandSession runs weston on its X11
backend inside an Xvfb of its own: weston's headless backend has no seat, so nothing could
type or click there, while the X11 backend takes its keyboard and pointer from the Xvfb that
the tests drive. The program in it is a native Wayland client (no DISPLAY).

The tests run apart from the caller's own desktop session (tests/isolated.sh), so a session
starts from a plain environment: no desktop-specific Qt theme and no Qt scale variables, so the
window is laid out at 96 dpi exactly as described. Each session has a home folder of its own,
so that nothing the desktop keeps lands in the user's. A tool that
is missing makes the session raise MissingTool, which the test runner reports as a skip.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

class Manager:
    """An X window manager as a session runs it: its command, the name the desktop's own
    session start-up gives XDG_CURRENT_DESKTOP (None for a bare manager), and how a user
    runs its window switcher: Alt+Tab, or a D-Bus call where the manager's shortcuts come
    from a service that does not see xdotool's keys."""

    def __init__(self, command, desktop=None, switcher_call=None):
        self.command = command
        self.desktop = desktop
        self.switcher_call = switcher_call


MANAGERS = {
    "openbox": Manager(["openbox", "--sm-disable"]),
    "metacity": Manager(["metacity"]),
    "xfwm4": Manager(["xfwm4", "--compositor=off"]),
    "mutter": Manager(["mutter", "--x11", "--replace", "--sm-disable"], desktop="GNOME"),
    "kwin": Manager(["kwin_x11", "--replace"], desktop="KDE", switcher_call=[
        "--dest=org.kde.kglobalaccel", "/component/kwin",
        "org.kde.kglobalaccel.Component.invokeShortcut", "string:Walk Through Windows"]),
}


class MissingTool(Exception):
    """A program the session needs is not installed. Its message, which a skipped test
    carries, starts with PREFIX."""

    PREFIX = "needs "

    def __init__(self, what):
        super().__init__(self.PREFIX + what)


def require(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        raise MissingTool(", ".join(missing))


def wait_until(predicate, timeout=10.0, interval=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(interval)
    raise TimeoutError("condition not met within %.1f s" % timeout)


class Session:
    """What both kinds share: processes to end, a private runtime folder and D-Bus session,
    and the environment that programs started in the session get."""

    def __init__(self):
        self.processes = []
        self.env = dict(os.environ)
        self.runtime_dir = None
        self.home = None

    def __enter__(self):
        require("dbus-daemon")
        self.runtime_dir = tempfile.mkdtemp(prefix="kestrovel-xdg-")
        # A home of its own: what the desktop's programs keep (settings, shortcuts, caches)
        # goes there and goes with the session. Its folders are named too, since some (Mesa's
        # shader cache) look up the user's home instead of HOME.
        self.home = os.path.join(self.runtime_dir, "home")
        os.mkdir(self.home)
        self.env.update(XDG_RUNTIME_DIR=self.runtime_dir, HOME=self.home,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                        XDG_STATE_HOME=os.path.join(self.home, ".local", "state"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        bus.stdout.close()
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.processes.clear()
        if self.runtime_dir:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    def spawn(self, command, env=None, stdout=subprocess.DEVNULL, **options):
        """A helper process that lives as long as the session."""
        process = subprocess.Popen(command, env=env or self.env, stdout=stdout,
                                   stderr=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def start_xvfb(self, width, height):
        require("Xvfb", "xdotool")
        read_end, write_end = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                    "%dx%dx24" % (width, height), "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                   pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        # The first key from xdotool moves the server's keyboard over to its XTEST device,
        # and the keymap change that announces it makes a running window manager drop and
        # take again its shortcut grabs: a key sent meanwhile is lost. A key pressed before
        # any client connects makes that switch while nobody listens.
        subprocess.run(["xdotool", "key", "shift"], env=dict(self.env, DISPLAY=":" + display),
                       check=True, capture_output=True, timeout=30)
        return ":" + display

    def start(self, *command, env=None):
        """The program under test, started as a user starts it from a menu."""
        merged = dict(self.env)
        merged.update(env or {})
        return subprocess.Popen(list(command), env=merged, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    def screen_image(self):
        """The whole screen now, as a PIL RGB image."""
        from PIL import Image

        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "screen.png")
            self.screenshot(path)
            return Image.open(path).convert("RGB")

    def run(self, *command, check=True, input=None, env=None):
        return subprocess.run(list(command), env=env or self.env, check=check,
                              capture_output=True, text=True, input=input, timeout=30)


class XSession(Session):
    """Xvfb on a free display with a window manager on it."""

    PROBE = "kestrovel-probe"

    def __init__(self, manager="openbox", width=1024, height=768):
        super().__init__()
        self.manager = MANAGERS[manager]
        self.switcher_call = self.manager.switcher_call
        self.size = (width, height)

    def __enter__(self):
        require("xdotool", "xprop", "xwininfo", "xmessage", self.manager.command[0])
        super().__enter__()
        try:
            self.env["DISPLAY"] = self.start_xvfb(*self.size)
            if self.manager.desktop:
                self.env["XDG_CURRENT_DESKTOP"] = self.manager.desktop
            # As an X session's start-up does: services the bus starts (KWin's shortcuts,
            # the accessibility bus, the speech server) know the display.
            self.run("dbus-update-activation-environment", "DISPLAY=" + self.env["DISPLAY"],
                     "XDG_CURRENT_DESKTOP=" + self.env.get("XDG_CURRENT_DESKTOP", ""))
            self.spawn(self.manager.command)
            wait_until(self.manager_is_running)
            self.wait_until_managing()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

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

    def wait_for_picture(self, window, picture, timeout=10.0):
        """The window's client-area origin on its X display, once the screen shows `picture`
        (a PIL RGB image) there at full size, after any animation of a new window."""
        def shown():
            origin = self.window_origin(window)
            return origin if shows_picture_at(self.screen_image(), picture,
                                              self.to_screen(*origin)) else None

        return wait_until(shown, timeout, interval=0.2)

    @property
    def input_env(self):
        """The environment of the X display where the user's keys and clicks arrive."""
        return self.env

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
        self.run("import", "-window", "root", path)


class WineSession(XSession):
    """Xvfb under openbox with a Wine prefix of its own, made before anything runs in it, for
    Windows programs: `start("wine", PROGRAM)`."""

    def __enter__(self):
        require("wine", "wineserver")
        super().__enter__()
        self.prefix = tempfile.mkdtemp(prefix="kestrovel-wine-")
        # No Mono or Gecko installers, no menu entries, and none of Wine's own chatter.
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.run("wineboot", "--init", check=False)
        self.run("wineserver", "--wait", check=False)
        return self

    def __exit__(self, *exc):
        subprocess.run(["wineserver", "--kill"], env=self.env, check=False)
        shutil.rmtree(self.prefix, ignore_errors=True)
        return super().__exit__(*exc)


class NestedWaylandSession(XSession):
    """A desktop's own compositor on Wayland, as the desktop's Wayland session runs it,
    nested in a window of its own Xvfb (under openbox there, with no keys of its own, so
    that the nested window has the keyboard), with its XWayland. Programs get the session's
    variables: WAYLAND_DISPLAY, DISPLAY naming the XWayland display, XDG_SESSION_TYPE=wayland
    and XDG_CURRENT_DESKTOP; the X queries (windows, focus) look at that XWayland display,
    while keys and clicks go to the Xvfb (`host_env`), as does the screenshot."""

    SOCKET = "kestrovel-wayland"
    PROGRAM = None  # the compositor's program
    COMPOSITOR = None  # a Manager: the desktop's name and its window switcher
    HOST_MANAGER = Manager(["openbox", "--sm-disable", "--config-file",
                            os.path.join(os.path.dirname(__file__), "openbox_without_keys.xml")])

    def __init__(self):
        super().__init__("openbox", 1280, 1024)
        self.manager = self.HOST_MANAGER
        self.switcher_call = self.COMPOSITOR.switcher_call
        self.host_env = None
        self.output_origin = None

    def __enter__(self):
        require(self.PROGRAM, "Xwayland")
        super().__enter__()
        try:
            self.prepare()
            log_path = os.path.join(self.runtime_dir, "compositor.log")
            with open(log_path, "w") as log:
                compositor = subprocess.Popen(self.compositor_command(), env=self.env,
                                              stdout=log, stderr=subprocess.STDOUT)
                self.processes.append(compositor)
            xwayland = wait_until(lambda: self.xwayland_env(log_path), timeout=20)
            wait_until(lambda: os.path.exists(os.path.join(self.runtime_dir, self.SOCKET)))
            self.host_env = dict(self.env)
            self.env.update(xwayland, WAYLAND_DISPLAY=self.SOCKET, XDG_SESSION_TYPE="wayland",
                            XDG_CURRENT_DESKTOP=self.COMPOSITOR.desktop)
            # The compositor's output: its window on the Xvfb.
            output = wait_until(lambda: self.run(
                "xdotool", "search", "--onlyvisible", "--pid", str(compositor.pid),
                env=self.host_env, check=False).stdout.split())[0]
            self.output_origin = self.window_origin(output, env=self.host_env)
            # The pointer's first entry into the output is not a click's: it starts there.
            self.run("xdotool", "mousemove", "--sync", *map(str, self.to_screen(1, 1)),
                     env=self.host_env)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def prepare(self):
        """What the compositor needs in place before it starts."""

    def compositor_command(self):
        raise NotImplementedError

    def xwayland_env(self, log_path):
        """The variables that reach XWayland, read from the compositor's log once there."""
        raise NotImplementedError

    @property
    def input_env(self):
        return self.host_env

    def to_screen(self, x, y):
        return self.output_origin[0] + x, self.output_origin[1] + y

    def screenshot(self, path):
        self.run("import", "-window", "root", path, env=self.host_env)


class MutterWaylandSession(NestedWaylandSession):
    """GNOME's compositor, mutter, on Wayland."""

    PROGRAM = "mutter"
    COMPOSITOR = MANAGERS["mutter"]

    def prepare(self):
        """GNOME's own layout shows a close button only, on every window; this session's
        shows minimise and maximise too, wherever a window allows them."""
        settings = os.path.join(self.home, ".config", "glib-2.0", "settings")
        os.makedirs(settings)
        with open(os.path.join(settings, "keyfile"), "w") as keyfile:
            keyfile.write("[org/gnome/desktop/wm/preferences]\n"
                          "button-layout=':minimize,maximize,close'\n")
        self.env["GSETTINGS_BACKEND"] = "keyfile"

    def compositor_command(self):
        return ["mutter", "--nested", "--wayland", "--wayland-display=" + self.SOCKET]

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
        bus = self.spawn(["dbus-daemon", "--config-file=" + config, "--nofork",
                          "--print-address=1"], stdout=subprocess.PIPE)
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        bus.stdout.close()

    def compositor_command(self):
        return ["gnome-shell", "--nested", "--wayland", "--wayland-display=" + self.SOCKET]

    def __enter__(self):
        super().__enter__()
        try:
            wait_until(self.overview_active, timeout=20)
            self.keys("Escape")
            wait_until(lambda: self.overview_active() is False, timeout=10)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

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
    COMPOSITOR = MANAGERS["kwin"]

    def __init__(self):
        super().__init__()
        self.binary = None

    def prepare(self):
        self.binary = os.path.join(self.runtime_dir, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), self.binary)

    def compositor_command(self):
        # KWin starts `env` once XWayland runs: its output says what a program gets.
        return [self.binary, "--x11-display", self.env["DISPLAY"], "--socket", self.SOCKET,
                "--width", "1024", "--height", "768", "--xwayland", "env"]

    def xwayland_env(self, log_path):
        with open(log_path, errors="replace") as log:
            told = dict(line.rstrip("\n").split("=", 1) for line in log
                        if line.startswith(("DISPLAY=", "XAUTHORITY=")))
        # Its XWayland asks for no key: an empty XAUTHORITY is left out.
        return {name: value for name, value in told.items() if value} or None


class WaylandSession(Session):
    """weston, drawing into a window of its own Xvfb and taking its input from there. Its
    screen is large, since weston places each new window further down and to the right."""

    SOCKET = "kestrovel-wayland"

    def __init__(self, width=1600, height=1200):
        super().__init__()
        self.size = (width, height)
        self.x_env = None

    def __enter__(self):
        require("weston", "weston-screenshooter", "xdotool")
        super().__enter__()
        try:
            self.x_env = dict(self.env, DISPLAY=self.start_xvfb(*self.size))
            width, height = self.size
            self.spawn(["weston", "--backend=x11-backend.so", "--use-pixman",
                        "--socket=" + self.SOCKET, "--width=%d" % width, "--height=%d" % height,
                        "--idle-time=0", "--debug"], env=self.x_env)
            socket = os.path.join(self.runtime_dir, self.SOCKET)
            wait_until(lambda: os.path.exists(socket))
            self.env["WAYLAND_DISPLAY"] = self.SOCKET
            self.env["XDG_SESSION_TYPE"] = "wayland"
            # The compositor's output fills the Xvfb; the pointer has to be over it for its
            # keys to reach the compositor.
            self.point_at(width // 2, height - 1)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def xdotool(self, *arguments):
        self.run("xdotool", *arguments, env=self.x_env)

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


# A grid of the picture's pixels away from the title and the controls, and how far a shown
# pixel may stray from the picture's (JPEG decoders and scaling differ a little).
PICTURE_SAMPLES = [(x, y) for y in (60, 130, 200, 270, 340) for x in range(0, 466, 31)]
TOLERANCE = 24


def near(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


def shows_picture_at(shot, picture, place):
    """Whether `shot` shows `picture` (both PIL RGB images) with its top-left pixel at
    `place`."""
    left, top = place
    return all(near(shot.getpixel((left + x, top + y)), picture.getpixel((x, y)))
               for x, y in PICTURE_SAMPLES)


def find_picture(shot, picture):
    """Where the top-left pixel of `picture` lies in `shot`; None if it is not shown."""
    pixels = shot.load()
    width, height = shot.size
    first_x, first_y = PICTURE_SAMPLES[0]
    first = picture.getpixel(PICTURE_SAMPLES[0])
    last_x, last_y = PICTURE_SAMPLES[-1]
    for top in range(0, height - last_y):
        for left in range(0, width - last_x):
            if near(pixels[left + first_x, top + first_y], first) and shows_picture_at(
                    shot, picture, (left, top)):
                return left, top
    return None
