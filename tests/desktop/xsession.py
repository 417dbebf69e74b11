"""A real X server with a window manager for the tests of the real program.

XSession starts Xvfb on a free display and openbox on it, and tears both down afterwards.
The environment it hands out is a plain X11 desktop: no desktop-specific Qt theme and no
Qt scale variables, so the window is laid out at 96 dpi exactly as described.
"""

import os
import shutil
import subprocess
import tempfile
import time

QT_SCALE_VARIABLES = ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                      "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_QPA_PLATFORM",
                      "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_CURRENT_DESKTOP",
                      "WAYLAND_DISPLAY")


def wait_until(predicate, timeout=10.0, interval=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(interval)
    raise TimeoutError("condition not met within %.1f s" % timeout)


class XSession:
    def __init__(self, width=1024, height=768):
        self.size = "%dx%dx24" % (width, height)
        self.processes = []
        self.env = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size, "-dpi", "96",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(server)
        with os.fdopen(read_end) as pipe:
            display = pipe.readline().strip()
        if not display:
            self.__exit__(None, None, None)
            raise RuntimeError("Xvfb did not start")

        env = {k: v for k, v in os.environ.items() if k not in QT_SCALE_VARIABLES}
        env["DISPLAY"] = ":" + display
        self.runtime_dir = tempfile.mkdtemp(prefix="kestrovel-xdg-")
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        self.env = env

        manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(manager)
        wait_until(lambda: self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                    check=False).returncode == 0
                   and "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                               check=False).stdout)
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
        if getattr(self, "runtime_dir", None):
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    def run(self, *command, check=True, input=None):
        return subprocess.run(list(command), env=self.env, check=check, capture_output=True,
                              text=True, input=input, timeout=30)

    def set_clipboard(self, text):
        # xclip stays behind to serve the selection: it must not hold our pipes.
        subprocess.run(["xclip", "-selection", "clipboard"], env=self.env, check=True,
                       input=text, text=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)

    def clipboard(self):
        return self.run("xclip", "-o", "-selection", "clipboard", check=False).stdout

    def start(self, *command, env=None):
        merged = dict(self.env)
        merged.update(env or {})
        return subprocess.Popen(list(command), env=merged, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    def visible_windows(self, name):
        found = self.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % name,
                         check=False).stdout.split()
        return [int(w) for w in found]

    def wait_for_window(self, name, count=1, timeout=10.0):
        return wait_until(lambda: (lambda ws: ws if len(ws) >= count else None)(
            self.visible_windows(name)), timeout)
