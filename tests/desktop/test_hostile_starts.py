"""The real program started the way a hostile or careless launcher starts it: standard error
closed, no display, no session bus, a broken system generator. Every start either shows the
window and works, or ends at once with status 1 and the program's own report line; none
hangs, spins, dumps core or shows a line made from a broken source."""

import errno
import os
import re
import signal
import socket
import subprocess
import tempfile
import unittest

from desktop.base import wait_until
from desktop.x11 import XSession
from program_window import click, client_size
from session_test import BINARY, SANITIZED, SessionTest, under_sanitizers

SHIM = os.environ.get("KESTROVEL_GETRANDOM_SHIM")
NO_DISPLAY = "kestrovel: Error 9: no display could be opened for the window (%s); nothing was changed\n"
UNAVAILABLE = "kestrovel: Error 7: the system's random number source is not available: %s\n"


def report_lines(stderr):
    return [line + "\n" for line in stderr.splitlines() if line.startswith("kestrovel: ")]


class HostileStartTest(SessionTest):
    @classmethod
    def make_session(cls):
        return XSession()

    def start_plainly(self, env, **options):
        """The program with the session's environment changed by `env` (None removes)."""
        merged = dict(self.desktop.env)
        for name, value in under_sanitizers(env, self.desktop.env).items():
            if value is None:
                merged.pop(name, None)
            else:
                merged[name] = value
        self.process = subprocess.Popen([BINARY], env=merged, text=True, **options)
        self.addCleanup(stop, self.process)
        return self.process

    def ended_with(self, timeout=10):
        _, stderr = self.process.communicate(timeout=timeout)
        return self.process.returncode, stderr

    def quit_by_space(self):
        window = self.desktop.wait_for_window("Kestrovel")[0]
        wait_until(lambda: self.desktop.focused_window() == window)
        self.desktop.keys("space")

    def test_with_standard_error_closed_the_window_shows_and_quit_ends_it(self):
        # Closed in the child before it starts, as `kestrovel 2>&-` does; with XDG_RUNTIME_DIR
        # unset Qt writes a warning to descriptor 2 at once.
        self.start_plainly({"XDG_RUNTIME_DIR": None}, stdout=subprocess.DEVNULL,
                           preexec_fn=lambda: os.close(2))
        self.quit_by_space()
        self.assertEqual(self.process.wait(timeout=10), 0)

    def test_without_a_display_it_says_what_it_tried_and_ends_with_status_1(self):
        with tempfile.TemporaryDirectory() as runtime_dir:
            # A socket that nobody listens on any more, as a dead compositor leaves it.
            dead = os.path.join(runtime_dir, "wayland-dead")
            listener = socket.socket(socket.AF_UNIX)
            listener.bind(dead)
            listener.close()
            dead_x = self.dead_x_display()
            rows = [
                ("no display named", {"DISPLAY": None},
                 "neither DISPLAY nor WAYLAND_DISPLAY names one"),
                ("a display that does not exist", {"DISPLAY": ":9999"},
                 'the X display ":9999" named by DISPLAY'),
                ("the X server is gone", {"DISPLAY": dead_x},
                 'the X display "%s" named by DISPLAY' % dead_x),
                ("a dead Wayland socket",
                 {"DISPLAY": None, "WAYLAND_DISPLAY": "wayland-dead",
                  "XDG_RUNTIME_DIR": runtime_dir},
                 'the Wayland socket "wayland-dead" named by WAYLAND_DISPLAY'),
            ]
            for name, env, tried in rows:
                with self.subTest(name):
                    self.start_plainly(env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                    status, stderr = self.ended_with()
                    self.assertEqual(status, 1, stderr)
                    self.assertEqual(report_lines(stderr), [NO_DISPLAY % tried])
                    self.assertNotIn("einstall", stderr)

    def dead_x_display(self):
        """A display whose X server was killed: its socket file is left, and refuses. Its
        lock file then names this test's own process, so that no other X server started
        meanwhile (another test's) takes the number over."""
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        number = server.stdout.readline().strip()
        server.send_signal(signal.SIGKILL)
        server.wait()
        server.stdout.close()
        lock = "/tmp/.X%s-lock" % number
        for leftover in ("/tmp/.X11-unix/X" + number, lock):
            self.addCleanup(lambda path=leftover: os.path.exists(path) and os.remove(path))
        with open(lock, "w") as held:
            held.write("%10d\n" % os.getpid())
        return ":" + number

    def test_a_broken_generator_is_reported_at_start_and_shows_no_line(self):
        rows = [
            ("the call returns no bytes", "no-bytes", "the system call returned no bytes"),
            ("zero bytes only", "zeros",
             "it gave the same value 3 times in a row, as a stuck source does"),
            ("no such call", str(errno.ENOSYS), "Function not implemented"),
            ("filtered out", str(errno.EPERM), "Operation not permitted"),
        ]
        for name, mode, reason in rows:
            with self.subTest(name):
                self.start_plainly({"LD_PRELOAD": SHIM, "KESTROVEL_GETRANDOM": mode},
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                # The report's box is the one window; the roller window never opens.
                box = self.desktop.wait_for_window("Kestrovel")[0]
                self.assertNotEqual(self.desktop.window_size(box)[0], client_size()[0])
                self.desktop.run("wmctrl", "-i", "-c", hex(box))
                status, stderr = self.ended_with()
                self.assertEqual(status, 1)
                self.assertEqual(report_lines(stderr), [UNAVAILABLE % reason])

    def test_with_standard_error_a_pipe_nobody_reads_a_failure_is_still_reported(self):
        # As after `kestrovel |& less` once less has quit: every write to standard error fails.
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            self.start_plainly({"LD_PRELOAD": SHIM, "KESTROVEL_GETRANDOM": "no-bytes"},
                               stdout=subprocess.DEVNULL, stderr=write_end)
        finally:
            os.close(write_end)
        box = self.desktop.wait_for_window("Kestrovel")[0]
        self.desktop.run("wmctrl", "-i", "-c", hex(box))
        self.assertEqual(self.process.wait(timeout=10), 1)

    @unittest.skipIf(SANITIZED,
                     "the sanitizers' allocator ends the program on an address-space limit")
    def test_running_out_of_memory_is_reported_in_words(self):
        self.require("prlimit", "xclip")
        self.start_plainly({}, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        window = self.desktop.wait_for_window("Kestrovel")[0]
        # Room for 64 MiB more than the running program has taken, then 10 MiB pasted into
        # the box: laying out that line needs far more.
        with open("/proc/%d/status" % self.process.pid) as status:
            size_kib = int(re.search(r"VmSize:\s+(\d+) kB", status.read()).group(1))
        limit = (size_kib + 64 * 1024) * 1024
        self.desktop.run("prlimit", "--pid", str(self.process.pid), "--as=%d" % limit)
        self.desktop.set_clipboard("7" * (10 * 1024 * 1024))
        click(self.desktop, self.desktop.window_origin(window), "txtDisp")
        self.desktop.keys("ctrl+v")
        box = wait_until(lambda: [w for w in self.desktop.visible_windows("Kestrovel")
                                  if w != window], timeout=30)[0]
        self.desktop.run("wmctrl", "-i", "-c", hex(box))
        status, stderr = self.ended_with()
        self.assertEqual(status, 1)
        self.assertEqual(report_lines(stderr), [
            "kestrovel: Error 8: not enough memory to carry out the last action; nothing was "
            "lost\n"])

    def test_without_a_session_bus_none_is_started_and_nothing_is_written(self):
        self.require("dbus-launch")  # what libdbus would autolaunch
        with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as runtime:
            before = autolaunches()
            self.start_plainly({"DBUS_SESSION_BUS_ADDRESS": None, "HOME": home,
                                "XDG_RUNTIME_DIR": runtime},
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            self.quit_by_space()
            status, stderr = self.ended_with()
            self.assertEqual(status, 0, stderr)
            self.assertEqual(autolaunches(), before)
            self.assertEqual(os.listdir(home), [])


def stop(process):
    if process.poll() is None:
        process.kill()
        process.wait()
    if process.stderr:
        process.stderr.close()


def autolaunches():
    """The processes that libdbus's autolaunch leaves behind, by process id."""
    found = set()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as cmdline:
                if b"--autolaunch" in cmdline.read():
                    found.add(pid)
        except OSError:
            pass
    return found


if __name__ == "__main__":
    unittest.main()
