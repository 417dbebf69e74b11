"""The base of the desktop tests: one desktop session shared by a test class, and the
program under test started afresh, plainly, for each test."""

import os
import unittest

from desktop.base import MissingTool, require

BINARY = os.environ.get("KESTROVEL_BINARY", "kestrovel")
SANITIZED = os.environ.get("KESTROVEL_SANITIZED") == "1"


def under_sanitizers(env, desktop_env):
    """`env`, a test's changes to the session's environment for the program, with what the
    sanitizer build's program needs there: its libraries kept loaded until exit, preloaded
    beside any library the test preloads (keep_libraries_loaded.cpp says why); and under
    GNOME's and KDE's settings no leak check, since LeakSanitizer's own tracer crashes at the
    program's exit there ("Tracer caught signal 11"); the other desktops run it."""
    if not SANITIZED:
        return env
    env = dict(env)
    env["LD_PRELOAD"] = ":".join(filter(None, (os.environ["KESTROVEL_KEEP_LIBRARIES_LOADED"],
                                               env.get("LD_PRELOAD"))))
    options = ["verify_asan_link_order=0"]
    if desktop_env.get("XDG_CURRENT_DESKTOP") in ("GNOME", "KDE"):
        options.append("detect_leaks=0")
    env["ASAN_OPTIONS"] = ":".join(options)
    return env


class SessionTest(unittest.TestCase):
    desktop = None

    @classmethod
    def make_session(cls):
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        try:
            cls.desktop = cls.enterClassContext(cls.make_session())
        except MissingTool as missing:
            raise unittest.SkipTest(str(missing)) from None

    def require(self, *tools):
        """Skips this one test when a tool it alone needs is missing."""
        try:
            require(*tools)
        except MissingTool as missing:
            raise unittest.SkipTest(str(missing)) from None

    def launch(self, env=None):
        self.process = self.desktop.start(BINARY, env=under_sanitizers(env or {},
                                                                       self.desktop.env))
        self.addCleanup(self.end_process)
        return self.process

    def end_process(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()

    def assertEndsWith(self, status):
        self.assertEqual(self.process.wait(timeout=10), status)
