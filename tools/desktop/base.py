"""What every desktop session shares: the processes it started, a runtime folder and a home
of its own, its own D-Bus session bus, and the environment the programs in it get.

The tests run apart from the caller's own desktop session (tests/isolated.sh), so a session
starts from a plain environment: no desktop-specific Qt theme and no Qt scale variables, so
the window is laid out at 96 dpi exactly as described. What the desktop's programs keep
(settings, shortcuts, caches) goes into the session's home and goes with it. A tool that is
missing makes the session raise MissingTool, which the test runner reports as a skip.
"""

import contextlib
import os
import shutil
import signal
import subprocess
import tempfile
import time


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


def processes_naming(variable, value):
    """The ids of the processes of this user whose environment sets `variable` to `value`."""
    wanted = ("%s=%s" % (variable, value)).encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as environ:
                if wanted in environ.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:
            pass
    return found


def end_by_id(pids, timeout=5.0):
    """Ends the processes `pids`, asked first, then killed; each by its id alone."""
    def alive(pid):
        try:
            with open("/proc/%d/stat" % pid) as stat:
                return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
        except FileNotFoundError:
            return False

    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in pids:
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, sig)
        try:
            wait_until(lambda: not any(map(alive, pids)), timeout)
            return
        except TimeoutError:
            pass


class Session:
    """A desktop session. Entering it starts it (`begin`, which kinds of session extend);
    anything that fails on the way undoes what was started. Leaving it ends every process it
    started, then every other that still names its runtime folder (the services its bus
    started, some of which leave their parent), each by process id, and removes its folders.

    input_env is the environment of the X display the user's keys and clicks go to and the
    screen they look at; for most sessions, the one their programs get."""

    def __init__(self):
        self.env = dict(os.environ)
        self.runtime_dir = None
        self.home = None
        self.cleanups = None

    @property
    def input_env(self):
        return self.env

    def __enter__(self):
        with contextlib.ExitStack() as cleanups:
            self.cleanups = cleanups
            self.begin()
            self.cleanups = cleanups.pop_all()
        return self

    def __exit__(self, *exc):
        self.cleanups.close()
        return False

    def begin(self):
        require("dbus-daemon")
        self.runtime_dir = tempfile.mkdtemp(prefix="kestrovel-xdg-")
        self.cleanups.callback(shutil.rmtree, self.runtime_dir, ignore_errors=True)
        self.cleanups.callback(
            lambda: end_by_id(processes_naming("XDG_RUNTIME_DIR", self.runtime_dir)))
        # Some (Mesa's shader cache) look up the user's home instead of HOME, so the
        # folders within it are named too.
        self.home = os.path.join(self.runtime_dir, "home")
        os.mkdir(self.home)
        self.env.update(XDG_RUNTIME_DIR=self.runtime_dir, HOME=self.home,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                        XDG_STATE_HOME=os.path.join(self.home, ".local", "state"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus("--session")

    def spawn(self, command, env=None, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
              **options):
        """A helper process that lives as long as the session, and so do its own."""
        process = subprocess.Popen(command, env=env or self.env, stdout=stdout, stderr=stderr,
                                   **options)
        self.cleanups.callback(self.end, process)
        return process

    @staticmethod
    def end(process):
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def start_bus(self, *options):
        """A dbus-daemon of the session's own, with `options`; its address."""
        bus = self.spawn(["dbus-daemon", "--nofork", "--print-address=1", *options],
                         stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        bus.stdout.close()
        return address

    def start_xvfb(self, width, height):
        """An X server of the session's own; its display name."""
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

    def run(self, *command, check=True, input=None, env=None):
        return subprocess.run(list(command), env=env or self.env, check=check,
                              capture_output=True, text=True, input=input, timeout=30)

    def screen_image(self):
        """The whole screen now, as a PIL RGB image."""
        from PIL import Image

        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "screen.png")
            self.screenshot(path)
            return Image.open(path).convert("RGB")

    def screenshot(self, path):
        raise NotImplementedError
