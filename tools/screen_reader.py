"""Orca, the screen reader of Linux desktops, running in a desktop session as a user's
desktop runs it, with what it says read back from its own debug log.

Orca speaks through speech-dispatcher, whose audio goes to ALSA's null device: with its
default output (a sound server that is not there) it never answers and Orca stalls. Orca
keeps its settings in a throwaway home and in memory (GSETTINGS_BACKEND=memory), and writes
its debug log line by line from a copy of its launcher made here (Orca buffers that file).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from desktop_sessions import MissingTool, require, wait_until

SPEECH_DISPATCHER_CONFIG = """\
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: \S+)?(?:\{.*\})?$")


class ScreenReader:
    def __init__(self, desktop):
        self.desktop = desktop
        self.home = None
        self.log_path = None
        self.process = None
        self.read = 0  # how many spoken lines the test has taken

    def __enter__(self):
        require("orca", "speech-dispatcher")
        if not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_espeak-ng"):
            raise MissingTool("speech-dispatcher-espeak-ng")
        self.home = tempfile.mkdtemp(prefix="kestrovel-orca-")
        config = os.path.join(self.home, ".config")
        os.makedirs(os.path.join(config, "speech-dispatcher"))
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as conf:
            conf.write(SPEECH_DISPATCHER_CONFIG)
        launcher = os.path.join(self.home, "orca")
        buffered = "open(args.debug_file, 'w')"
        with open(shutil.which("orca")) as original:
            script = original.read()
        if buffered not in script:
            raise RuntimeError("this Orca's launcher opens its debug file in another way")
        with open(launcher, "w") as copy:
            copy.write(script.replace(buffered, "open(args.debug_file, 'w', buffering=1)"))
        self.log_path = os.path.join(self.home, "orca.log")
        env = dict(self.desktop.env, HOME=self.home, XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                   GSETTINGS_BACKEND="memory")
        self.process = subprocess.Popen(
            [sys.executable, launcher, "--debug-file=" + self.log_path], env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=self.home)
        wait_until(lambda: "Screen reader on." in self.spoken(), timeout=30, interval=0.1)
        return self

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.process.kill()  # Orca takes seconds to end when asked
            self.process.wait()
        # The speech server Orca started lives in the session's runtime folder.
        subprocess.run(["pkill", "-f", "speech-dispatcher .*" + self.desktop.runtime_dir],
                       check=False)
        shutil.rmtree(self.home, ignore_errors=True)
        return False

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
            return wait_until(said, timeout=timeout, interval=0.05)
        except TimeoutError:
            raise AssertionError("Orca never said %r; it said %r" %
                                 (pattern, self.spoken()[self.read:])) from None

    def heard_since(self, mark):
        return self.spoken()[mark:]
