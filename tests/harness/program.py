"""The program under test, started in a desktop session as a user starts it from a menu, with
what it writes kept in the session's logs: read back by the tests, and kept as evidence when
one fails."""

import itertools
import os
import re
import subprocess

import psutil

from harness.base import SANITIZED, SLOWER, TimedOut
from harness.x11 import KWIN, MUTTER

BINARY = os.environ.get("KESTROVEL_BINARY", "kestrovel")
TITLE = "Kestrovel"  # its window's title

_numbers = itertools.count(1)
# What the sanitizers write as they report a fault: AddressSanitizer's and LeakSanitizer's
# errors, UndefinedBehaviorSanitizer's runtime errors.
SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", ": runtime error: ")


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
    if desktop_env.get("XDG_CURRENT_DESKTOP") in (MUTTER.desktop, KWIN.desktop):
        options.append("detect_leaks=0")
    env["ASAN_OPTIONS"] = ":".join(options)
    return env


class Program:
    """One run of a program in `session`, with the session's environment changed by `env`
    (a value of None removes a variable). Its standard error goes to a file of the session's
    logs unless the test hands it another; its standard output, unless handed one, is
    dropped. `expected` are patterns of the lines it may write to standard error that the
    test does not read."""

    def __init__(self, session, command, env=None, stdout=subprocess.DEVNULL, stderr=None,
                 expected=(), **options):
        self.name = "%s-%d" % (os.path.basename(command[0]), next(_numbers))
        self.expected = expected
        self.stderr_read = False
        merged = dict(session.env)
        for name, value in (env or {}).items():
            if value is None:
                merged.pop(name, None)
            else:
                merged[name] = value
        self.stderr_path = None
        if stderr is None:
            self.stderr_path = os.path.join(session.logs, self.name + ".stderr")
            stderr = open(self.stderr_path, "w")
        try:
            self.process = subprocess.Popen(command, env=merged, stdin=subprocess.DEVNULL,
                                            stdout=stdout, stderr=stderr, text=True, **options)
        finally:
            if self.stderr_path:
                stderr.close()
        self.pid = self.process.pid
        self.killed = False  # by the harness, which ends what a test leaves running

    def poll(self):
        return self.process.poll()

    def stderr(self):
        """What it has written to standard error so far, which the test then looks at."""
        self.stderr_read = True
        return self.written()

    def written(self):
        with open(self.stderr_path, errors="replace") as written:
            return written.read()

    def ended_with(self, timeout=10.0):
        """Its exit status, once it has ended (within SLOWER times `timeout`)."""
        timeout *= SLOWER
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            try:
                state = psutil.Process(self.pid).status()
            except psutil.NoSuchProcess:
                state = "gone"
            raise TimedOut("waited %.0f s for %s to end; it is still running (%s)" %
                           (timeout, self.name, state)) from None

    def stop(self):
        """Ends it by its id, if it still runs."""
        if self.process.poll() is None:
            self.killed = True
            self.process.kill()
            self.process.wait()

    def fault_at_end(self):
        """What went wrong as it ended, whatever the test looked at: a signal that the harness
        did not send, a sanitizer's report on its standard error, or, where the test never
        read it, a line there that it did not expect. None where nothing did."""
        status = self.process.poll()
        if status is not None and status < 0 and not self.killed:
            return "%s ended by signal %d" % (self.name, -status)
        if self.stderr_path:
            written = self.written()
            reported = [mark for mark in SANITIZER_REPORTS if mark in written]
            if reported:
                at = written.index(reported[0])
                return "%s wrote a sanitizer's report:\n%s" % (
                    self.name, written[max(0, at - 200):at + 2000])
            unexpected = [line for line in written.splitlines() if not self.stderr_read
                          and not any(re.fullmatch(pattern, line) for pattern in self.expected)]
            if unexpected:
                return "%s wrote to standard error what the test did not expect:\n%s" % (
                    self.name, "\n".join(unexpected[:10]))
        return None


def end_as_a_user_does(session, runs):
    """Ends the runs still going as a user ends the program, by closing its windows once
    they have settled (x11.XSession.settle); one that this does not end is killed. Killed at
    once, the program could take mutter, and the session's later tests, with it; and Wine's
    own processes outlive a killed Windows program."""
    running = [run for run in runs if run.poll() is None]
    closed = bool(running) and session.close_windows(TITLE)
    for run in running:
        try:
            if closed:
                run.ended_with()
        except TimedOut:
            pass
        run.stop()


def kestrovel(session, env=None, **options):
    """The program under test, as its build made it."""
    return Program(session, [BINARY], under_sanitizers(env or {}, session.env), **options)
