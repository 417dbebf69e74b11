"""The base of the desktop tests: one desktop session shared by a test class, and the
program under test started afresh, plainly, for each test."""

import os
import unittest

from desktop_sessions import MissingTool, require

BINARY = os.environ.get("KESTROVEL_BINARY", "kestrovel")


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
        if (os.environ.get("KESTROVEL_SANITIZED") == "1" and
                self.desktop.env.get("XDG_CURRENT_DESKTOP") in ("GNOME", "KDE")):
            # Under GNOME's and KDE's settings, LeakSanitizer's own tracer crashes at the
            # program's exit ("Tracer caught signal 11"), which ends it with status 1; the
            # leak check runs under the other desktops.
            env = dict(env or {}, ASAN_OPTIONS="detect_leaks=0")
        self.process = self.desktop.start(BINARY, env=env)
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
