"""Orca, the screen reader of Linux desktops, running in a desktop session as a user's
desktop runs it, with what it says read back from its own debug log.

Orca speaks through a speech-dispatcher of its own, started here and ended by its process id,
whose audio goes to ALSA's null device: with its default output (a sound server that is not
there) it never answers and Orca stalls. Orca keeps its settings in a throwaway home and in
memory (GSETTINGS_BACKEND=memory), and runs from a copy of its launcher made here, which
writes the debug log line by line (Orca buffers that file) and runs beside the user's own
Orca: the launcher refuses a second Orca of the same user, a rule for one desktop, while this
one reads a desktop and a bus of the test's own. The user's Orca and speech server are never
touched.
"""

import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

from harness.base import MissingTool, TimedOut, require, wait_for
from harness.bus import Bus

SPEECH_DISPATCHER_CONFIG = """\
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""
# What the copy of Orca's launcher changes, each with what it becomes.
LAUNCHER_CHANGES = (
    ("open(args.debug_file, 'w')", "open(args.debug_file, 'w', buffering=1)"),
    ("    if otherOrcas():\n        print(messages.CLI_OTHER_ORCAS_ERROR)\n        return 1\n", ""),
)
# An utterance, then its voice: a name, a dictionary, or a list of them (flat review's lines);
# an echoed key's name ends in a space, and a space comes before its voice.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: \S+)?(?: ?\{.*\}| ?\[\{.*\}\])?$")


# What Orca says of each kind of control, as a pattern of a whole utterance, in the words of
# Orca 43 (Debian 12) and Orca 48 (Debian 13): Orca 48 names a push button's role "button",
# as AT-SPI 2.56 does, says an option's state and role in one utterance with its name, ends a
# window's or a panel's name without a period, and says an announcement as it stands, where
# Orca 43 spoke the notification that carried it.
def orca_version():
    """Orca's version, as its own package tells it: (major, minor)."""
    from orca import orca_platform

    return tuple(int(part) for part in orca_platform.version.split(".")[:2])


def window_said(name):
    return r"%s frame\.?" % re.escape(name)


def panel_said(name):
    return r"%s panel\.?" % re.escape(name)


def button_said(name):
    return r"%s (?:push )?button\." % re.escape(name)


def announcement_said(pattern):
    """The text announced, a pattern, as the utterance's group 1."""
    return r"(?:notification )?(%s)\.?" % pattern


def option_said(name):
    return r"%s(?: (?:not )?selected radio button)?\." % re.escape(name)


class ScreenReader:
    def __init__(self, desktop):
        self.desktop = desktop
        self.home = None
        self.log_path = None
        self.speech = None
        self.process = None
        self.read = 0  # how many spoken lines the test has taken
        self.cleanups = contextlib.ExitStack()

    def __enter__(self):
        require("orca", "speech-dispatcher")
        if not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_espeak-ng"):
            raise MissingTool("speech-dispatcher-espeak-ng")
        with contextlib.ExitStack() as cleanups:
            self.cleanups = cleanups
            self.start()
            self.cleanups = cleanups.pop_all()
        return self

    def __exit__(self, *exc):
        self.cleanups.close()
        return False

    def wait_until_listening(self):
        """Waits until Orca has told the accessibility registry that it listens for focus
        changes: Orca 48 says "Screen reader on." before it registers any listener, and a
        focus change that a program already running reported meanwhile went unheard."""
        address = self.desktop.bus.call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                        "GetAddress")[0]
        registry = Bus(address)
        self.cleanups.callback(registry.close)

        def events():
            return [event for _, event in registry.call(
                "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                "GetRegisteredEvents")[0]]

        wait_for("Orca's focus listener with the accessibility registry",
                 lambda: "Object:StateChanged:Focused" in events(), seen=events)

    def own(self, process):
        """A process of this reader's own, killed by its id when the reader goes (Orca takes
        seconds to end when asked)."""
        def end():
            if process.poll() is None:
                process.kill()
                process.wait()

        self.cleanups.callback(end)
        return process

    def start(self):
        self.home = tempfile.mkdtemp(prefix="kestrovel-orca-")
        self.cleanups.callback(shutil.rmtree, self.home, ignore_errors=True)
        env = dict(self.desktop.env, HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   GSETTINGS_BACKEND="memory",
                   SPEECHD_ADDRESS="unix_socket:" + self.start_speech_server())
        launcher = os.path.join(self.home, "orca")
        with open(shutil.which("orca")) as original:
            script = original.read()
        for before, after in LAUNCHER_CHANGES:
            if before not in script:
                raise RuntimeError("this Orca's launcher has no %r to change" % before)
            script = script.replace(before, after)
        with open(launcher, "w") as copy:
            copy.write(script)
        # Kept with the session's logs, as evidence of a failing test; each Orca's apart, so
        # that none is read for another's.
        name = os.path.basename(self.home)
        self.log_path = os.path.join(self.desktop.logs, name + ".log")
        self.out_path = os.path.join(self.desktop.logs, name + ".out")
        with open(self.out_path, "w") as output:
            self.process = self.own(subprocess.Popen(
                [sys.executable, launcher, "--debug-file=" + self.log_path], env=env,
                stdout=output, stderr=subprocess.STDOUT, cwd=self.home))
        self.wait_while_running("Screen reader on.", timeout=30)

    def start_speech_server(self):
        """A speech-dispatcher for this Orca alone, in the foreground; its socket's path."""
        config = os.path.join(self.home, "speech-dispatcher")
        os.makedirs(os.path.join(config, "log"))
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write(SPEECH_DISPATCHER_CONFIG)
        socket = os.path.join(config, "speechd.sock")
        self.speech = self.own(subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--log-level", "1",
             "--communication-method", "unix_socket", "--socket-path", socket,
             "--config-dir", config, "--log-dir", os.path.join(config, "log"),
             "--pid-file", os.path.join(config, "speechd.pid")],
            env=dict(self.desktop.env, HOME=self.home), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
        wait_for("speech-dispatcher's socket",
                 lambda: os.path.exists(socket) or self.speech.poll() is not None, timeout=30)
        if self.speech.poll() is not None:
            raise RuntimeError("speech-dispatcher ended at start with status %d" %
                               self.speech.returncode)
        return socket

    def wait_while_running(self, utterance, timeout):
        """Waits until Orca says `utterance`; an Orca that ends meanwhile is reported with its
        last words, one that stays silent with what it said."""
        wait_for("Orca to say %r" % utterance,
                 lambda: utterance in self.spoken() or self.process.poll() is not None,
                 timeout=timeout, interval=0.1, seen=lambda: "Orca saying %r" % self.spoken())
        if self.process.poll() is not None:
            with open(self.out_path, errors="replace") as out:
                last = (out.read().strip().splitlines() or ["nothing"])[-1]
            raise RuntimeError("Orca ended at start with status %d: %s" %
                               (self.process.returncode, last))

    def log(self):
        try:
            with open(self.log_path, errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        """Everything Orca has said, one utterance a line."""
        return [m.group(1) for m in map(SPOKEN.search, self.log().splitlines()) if m]

    def says(self, pattern, timeout=10.0):
        """Waits until Orca says something matching `pattern` (a regular expression, whole
        utterance) after what the test has already taken; returns the match, and everything
        said up to it is taken."""
        wanted = re.compile(pattern)

        def said():
            heard = self.spoken()
            for index in range(self.read, len(heard)):
                match = wanted.fullmatch(heard[index])
                if match:
                    self.read = index + 1
                    return match
            return None

        try:
            return wait_for("Orca to say %r" % pattern, said, timeout=timeout, interval=0.05)
        except TimedOut:
            raise TimedOut("Orca never said %r; it said %r" %
                           (pattern, self.spoken()[self.read:])) from None

    def heard_since(self, mark):
        return self.spoken()[mark:]
