"""What every desktop session shares: waits for a condition, the processes it started, a
runtime folder and a home of its own, its own D-Bus session bus, a folder for its programs'
logs, and the environment the programs in it get.

The tests run apart from the caller's own desktop session (tests/isolated.sh), so a session
starts from a plain environment: no desktop-specific Qt theme and no Qt scale variables, so
the window is laid out at 96 dpi exactly as described. What the desktop's programs keep
(settings, shortcuts, caches) goes into the session's home and goes with it. A tool that is
missing makes the session raise MissingTool, which the test plugin reports as a skip.
"""

import contextlib
import os
import pwd
import select
import shutil
import subprocess
import tempfile
import time

import psutil

from harness.bus import Bus


# The sanitizer build's program is several times slower than the plain build's, to start and
# to draw: every wait gives it this many times as long, here once rather than each wait by
# an allowance of its own.
SANITIZED = os.environ.get("KESTROVEL_SANITIZED") == "1"
SLOWER = 2 if SANITIZED else 1


class MissingTool(Exception):
    """A program the session needs is not installed; its message says which."""

    def __init__(self, what):
        super().__init__("needs " + what)


def require(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        raise MissingTool(", ".join(missing))


class TimedOut(AssertionError):
    """A condition that did not come to hold in time."""


def wait_for(what, check, timeout=10.0, interval=0.05, seen=None):
    """Waits until `check()` returns something true, and returns it. On a timeout (SLOWER
    times `timeout`), fails naming `what` was waited for and what was last seen: `seen()`, or
    what `check` last returned."""
    timeout *= SLOWER
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            last = seen() if seen else repr(result)
            raise TimedOut("waited %.0f s for %s; last saw %s" % (timeout, what, last))
        time.sleep(interval)


def wait_until_still(what, take, same=lambda a, b: a == b, timeout=10.0, interval=0.3):
    """Takes pictures by `take()` until two taken `interval` apart are the `same`; the last."""
    last = take()
    time.sleep(interval)

    def held():
        nonlocal last
        now, before = take(), last
        last = now
        return same(now, before)

    wait_for(what, held, timeout=timeout, interval=interval)
    return last


def allow(seconds):
    """Waits `seconds` (SLOWER times as long) for what must not happen to show if it would:
    a check that the program did not end, or did not redraw, gives it the time it would take
    to."""
    time.sleep(seconds * SLOWER)


def first_line(descriptor, what, timeout=30.0):
    """The first line a started program writes to the pipe `descriptor` (closed here), without
    its end; empty where the program closed it first. Fails naming `what` where no line comes
    within `timeout`."""
    with os.fdopen(descriptor) as pipe:
        if not select.select([pipe], [], [], timeout)[0]:
            raise TimedOut("waited %.0f s for %s" % (timeout, what))
        return pipe.readline().strip()


def took_lock(path):
    """Whether this test's process took the lock file `path`, which then names it; False
    where another holds it."""
    try:
        held = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
    except FileExistsError:
        return False
    os.write(held, b"%10d\n" % os.getpid())
    os.close(held)
    return True


def reserved_user_id():
    """A user id of this test's own, for a program that must not run as root: one that no
    account of the machine has and no process runs as, held by its lock file, which names
    this test's process, so that no other test takes it meanwhile (a limit on a user's
    processes counts every process of the id, whoever started it)."""
    for user_id in range(40000, 41000):
        with contextlib.suppress(KeyError):
            pwd.getpwuid(user_id)
            continue
        lock = "/tmp/kestrovel-user-%d.lock" % user_id
        if not took_lock(lock):
            continue
        try:
            if not any(process.info["uids"] and user_id in process.info["uids"]
                       for process in psutil.process_iter(["uids"])):
                yield user_id
                return
        finally:
            os.remove(lock)
    raise RuntimeError("no user id free for a user of the test's own")


def processes_naming(variable, value):
    """The processes of this user whose environment sets `variable` to `value`."""
    found = []
    for process in psutil.process_iter():
        with contextlib.suppress(psutil.Error):
            if process.environ().get(variable) == value:
                found.append(process)
    return found


def end_processes(processes, timeout=5.0):
    """Ends `processes` (psutil's), asked first, then killed; each by its id alone."""
    for ending in (psutil.Process.terminate, psutil.Process.kill):
        for process in processes:
            with contextlib.suppress(psutil.NoSuchProcess):
                ending(process)
        _, processes = psutil.wait_procs(processes, timeout=timeout)
        if not processes:
            return


def unmount_document_portal(runtime_dir):
    """The document portal (Qt 6.8's desktop portal starts it) mounts its files at `doc` in
    the runtime folder; ended with the session's processes, it leaves the mount behind, which
    would outlive the test in the temporary folder."""
    doc = os.path.join(runtime_dir, "doc")
    # From the mount table: a mount whose server has ended cannot be looked at.
    if doc in (part.mountpoint for part in psutil.disk_partitions(all=True)):
        command = ["fusermount3", "-u", "-z", doc] if shutil.which("fusermount3") else \
            ["umount", "-l", doc]
        subprocess.run(command, check=False, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


class Session:
    """A desktop session. Entering it starts it (`begin`, which kinds of session extend);
    anything that fails on the way undoes what was started. Leaving it ends every process it
    started, then every other that still names its runtime folder (the services its bus
    started, some of which leave their parent), each by process id, and removes its folders.

    input_env is the environment of the X display the user's keys and clicks go to and the
    screen they look at; for most sessions, the one their programs get. `logs` is where its
    programs write what they say, kept as evidence when a test fails."""

    # Whether, on a machine busy with every core, the desktop at times loses keys sent to it
    # or its switcher misses Alt+Tab: where it does, the harness tries again, as a user does;
    # everywhere else the first try must do.
    LOSES_KEYS_UNDER_LOAD = False
    # Whether the desktop at times passes no keys on to X windows, while it still takes its
    # own: there the box's text is copied as X users also copy it, by selecting it with the
    # mouse, rather than with Ctrl+A and Ctrl+C.
    COPIES_BY_SELECTION = False

    def __init__(self):
        # What XDG_CURRENT_DESKTOP names to the session's programs; None for none.
        self.desktop_name = None
        self.env = dict(os.environ)
        self.runtime_dir = None
        self.home = None
        self.logs = None
        self.cleanups = None
        self._bus = None

    @property
    def input_env(self):
        return self.env

    def __enter__(self):
        with contextlib.ExitStack() as cleanups:
            self.cleanups = cleanups
            try:
                self.begin()
            except Exception as failed:
                self.keep_logs(failed)
                raise
            self.cleanups = cleanups.pop_all()
        return self

    def keep_logs(self, failed):
        """Keeps the logs of a session that failed to start in KESTROVEL_EVIDENCE_DIR, and
        names them in the failure."""
        root = os.environ.get("KESTROVEL_EVIDENCE_DIR")
        if root and self.logs and os.listdir(self.logs):
            os.makedirs(root, exist_ok=True)
            kept = tempfile.mkdtemp(prefix="%s-" % type(self).__name__, dir=root)
            shutil.copytree(self.logs, kept, dirs_exist_ok=True)
            failed.add_note("the session's logs are kept in %s" % kept)

    def __exit__(self, *exc):
        self.cleanups.close()
        return False

    def begin(self):
        require("dbus-daemon")
        self.runtime_dir = tempfile.mkdtemp(prefix="kestrovel-xdg-")
        self.cleanups.callback(shutil.rmtree, self.runtime_dir, ignore_errors=True)
        self.cleanups.callback(unmount_document_portal, self.runtime_dir)
        self.cleanups.callback(
            lambda: end_processes(processes_naming("XDG_RUNTIME_DIR", self.runtime_dir)))
        self.logs = os.path.join(self.runtime_dir, "logs")
        os.mkdir(self.logs)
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

    @property
    def bus(self):
        """The session's D-Bus session bus, as a client of it."""
        if self._bus is None:
            self._bus = Bus(self.env["DBUS_SESSION_BUS_ADDRESS"])
            self.cleanups.callback(self._bus.close)
        return self._bus

    def log_file(self, name):
        """A file in the session's logs, open for a program's output."""
        return open(os.path.join(self.logs, name), "w")

    def spawn(self, command, env=None, log=None, **options):
        """A helper process that lives as long as the session, and so do its own. What it
        says goes to the log `log`, if named."""
        output = self.log_file(log) if log else None
        with output or contextlib.nullcontext():
            process = subprocess.Popen(command, env=env or self.env, stdin=subprocess.DEVNULL,
                                       stdout=output or subprocess.DEVNULL,
                                       stderr=subprocess.STDOUT if output else subprocess.DEVNULL,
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
        read_end, write_end = os.pipe()
        self.spawn(["dbus-daemon", "--nofork", "--print-address=%d" % write_end, *options],
                   pass_fds=(write_end,))
        os.close(write_end)
        address = first_line(read_end, "dbus-daemon's address")
        if not address:
            raise RuntimeError("dbus-daemon ended at start")
        return address

    def start_xvfb(self, width, height, depth=24):
        """An X server of the session's own, its screen `depth` bits deep; its display name."""
        require("Xvfb", "xdotool")
        read_end, write_end = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                    "%dx%dx%d" % (width, height, depth), "-dpi", "96", "-nolisten", "tcp",
                    "-noreset"],
                   pass_fds=(write_end,), log="xvfb-%dx%dx%d.log" % (width, height, depth))
        os.close(write_end)
        display = first_line(read_end, "Xvfb's display number")
        if not display:
            raise RuntimeError("Xvfb did not start")
        # The first key from xdotool moves the server's keyboard over to its XTEST device,
        # and the keymap change that announces it makes a running window manager drop and
        # take again its shortcut grabs: a key sent meanwhile is lost. A key pressed before
        # any client connects makes that switch while nobody listens.
        self.run("xdotool", "key", "shift", env=dict(self.env, DISPLAY=":" + display))
        return ":" + display

    def run(self, *command, check=True, input=None, env=None, cwd=None, timeout=30):
        """A command run to its end in the session; its output, as text."""
        return subprocess.run(list(command), env=env or self.env, check=check, cwd=cwd,
                              capture_output=True, text=True, input=input, timeout=timeout)

    def screen_image(self):
        """The whole screen the user looks at, now, as a PIL RGB image."""
        raise NotImplementedError

    def close_windows(self, name):
        """Asks the desktop to close every window named `name`, as its close button does;
        whether there was one. Where the session cannot see its programs' windows, none."""
        return False
