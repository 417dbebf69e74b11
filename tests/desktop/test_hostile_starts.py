"""The real program started the way a hostile or careless launcher starts it: standard error
closed, no display, no session bus, a broken system generator. Every start either shows the
window and works, or ends at once with status 1 and the program's own report line; none
hangs, spins, dumps core or shows a line made from a broken source."""

import contextlib
import errno
import os
import resource
import shutil
import socket
import subprocess
import tempfile
import time

import psutil
import pytest

from harness.base import (first_line, processes_naming, require, reserved_user_id, took_lock,
                          wait_for)
from harness.fake_compositor import ANSWERS, ANSWERS_ONCE, SILENT, FakeCompositor
from harness.base import SANITIZED
from harness.program_window import click, client_size, roll_ten_d100, wait_until_shown

SHIM = os.environ.get("KESTROVEL_GETRANDOM_SHIM")
NO_DISPLAY = "kestrovel: Error 9: no display could be opened for the window (%s); nothing was changed\n"
UNSHOWABLE = "kestrovel: Error 9: the window cannot be shown on %s; nothing was changed\n"
LOST_X = ("kestrovel: Error 9: the connection to the X display \"%s\" named by DISPLAY was lost; "
          "nothing was changed\n")
UNAVAILABLE = "kestrovel: Error 7: the system's random number source is not available: %s\n"


def report_lines(stderr):
    return [line + "\n" for line in stderr.splitlines() if line.startswith("kestrovel: ")]


def quit_by_space(desktop):
    window = desktop.wait_for_window("Kestrovel")
    wait_for("the window to have the focus", lambda: desktop.focused_window() == window)
    desktop.keys("space")


def close_the_report(desktop, program):
    """The report's box is the one window of the program: the roller window never opens."""
    box = desktop.wait_for_window("Kestrovel")
    assert desktop.x.geometry(box)[2] != client_size()[0], "the roller window opened"
    desktop.x.close_window(box)
    return program.ended_with()


def test_with_standard_error_closed_the_window_shows_and_quit_ends_it(desktop, launch):
    # Closed in the child before it starts, as `kestrovel 2>&-` does; with XDG_RUNTIME_DIR
    # unset Qt writes a warning to descriptor 2 at once.
    program = launch({"XDG_RUNTIME_DIR": None}, stderr=subprocess.DEVNULL,
                     preexec_fn=lambda: os.close(2))
    quit_by_space(desktop)
    assert program.ended_with() == 0


def reserved_x_number():
    """A display number of this test's own, far above those the sessions' X servers take (the
    lowest free), held by its lock file, which names this test's process: no X server
    started meanwhile takes it."""
    for number in range(100, 1000):
        lock = "/tmp/.X%d-lock" % number
        if not took_lock(lock):
            continue
        if os.path.exists("/tmp/.X11-unix/X%d" % number):  # a socket left by something else
            os.remove(lock)
            continue
        try:
            yield number
        finally:
            os.remove(lock)
        return
    raise RuntimeError("no display number free for a display of the test's own")


def reserved_x_display(listening):
    """A display of this test's own, its socket file made here: refusing, as a killed X
    server leaves it, or `listening` and never answering, as a stopped one does. A program
    sent to a number another test's server took would show its window on that screen."""
    for number in reserved_x_number():
        path = "/tmp/.X11-unix/X%d" % number
        listener = socket.socket(socket.AF_UNIX)
        listener.bind(path)
        if listening:
            listener.listen()
        else:
            listener.close()  # refused from now on
        try:
            yield ":%d" % number
        finally:
            listener.close()
            os.remove(path)


@pytest.fixture
def dead_x_display():
    yield from reserved_x_display(listening=False)


@pytest.fixture
def silent_x_display():
    yield from reserved_x_display(listening=True)


# Where the program finds no display: what is set, and what it says it tried. In each,
# {runtime} is a folder of the test's own holding "wayland-dead", a socket that nobody listens
# on any more, as a dead compositor leaves it; {dead_x} an X display whose server is gone.
WITHOUT_A_DISPLAY = {
    "no display named": ({"DISPLAY": None}, "neither DISPLAY nor WAYLAND_DISPLAY names one"),
    "a display that does not exist": ({"DISPLAY": ":9999"},
                                      'the X display ":9999" named by DISPLAY'),
    "the X server is gone": ({"DISPLAY": "{dead_x}"}, 'the X display "{dead_x}" named by DISPLAY'),
    "a dead Wayland socket": (
        {"DISPLAY": None, "WAYLAND_DISPLAY": "wayland-dead", "XDG_RUNTIME_DIR": "{runtime}"},
        'the Wayland socket "wayland-dead" named by WAYLAND_DISPLAY'),
    # A platform chosen by name is what was tried, not the X display that works: the report
    # named that display for each of these.
    "no such platform": ({"QT_QPA_PLATFORM": "bogus"},
                         'the platform "bogus" named by QT_QPA_PLATFORM'),
    "a list of no platform": ({"QT_QPA_PLATFORM": ";;;"},
                              'QT_QPA_PLATFORM ";;;" names no platform'),
    "a platform for a screen with no desktop": ({"QT_QPA_PLATFORM": "eglfs"},
                                                'the platform "eglfs" named by QT_QPA_PLATFORM'),
    "Wayland with no compositor": (
        {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": None, "XDG_RUNTIME_DIR": "{runtime}"},
        'the Wayland socket "wayland-0", as WAYLAND_DISPLAY names none'),
    "a Wayland connection that is no descriptor": (
        {"QT_QPA_PLATFORM": "wayland", "WAYLAND_SOCKET": "junk"},
        'the Wayland connection "junk" handed over in WAYLAND_SOCKET'),
    "Wayland, then X with a dead Wayland socket": (
        {"QT_QPA_PLATFORM": "wayland;xcb", "WAYLAND_DISPLAY": "wayland-dead",
         "XDG_RUNTIME_DIR": "{runtime}", "DISPLAY": "{dead_x}"},
        'the Wayland socket "wayland-dead" named by WAYLAND_DISPLAY, then the X display '
        '"{dead_x}" named by DISPLAY'),
}


@pytest.mark.parametrize("case", WITHOUT_A_DISPLAY)
def test_without_a_display_it_says_what_it_tried_and_ends_with_status_1(
        case, tmp_path, dead_x_display, launch):
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(str(tmp_path / "wayland-dead"))
    listener.close()
    places = {"runtime": str(tmp_path), "dead_x": dead_x_display}
    env, tried = WITHOUT_A_DISPLAY[case]
    program = launch({name: value and value.format(**places) for name, value in env.items()})
    assert program.ended_with() == 1
    stderr = program.stderr()
    assert report_lines(stderr) == [NO_DISPLAY % tried.format(**places)]
    assert "einstall" not in stderr


def screen_of_256_colours(desktop):
    display = desktop.start_xvfb(1024, 768, depth=8)
    return {"DISPLAY": display}, ('the X display "%s" named by DISPLAY: Qt cannot paint on its '
                                  'screen, 8 bits deep' % display)


def platform_of_vulkan_surfaces(desktop):
    return {"QT_QPA_PLATFORM": "vkkhrdisplay"}, ('the platform "vkkhrdisplay" named by '
                                                 'QT_QPA_PLATFORM: it shows Vulkan surfaces '
                                                 'alone')


# Qt opens each of these and runs on there for ever: the window mapped blank on the screen of
# 256 colours, shown nowhere by vkkhrdisplay.
@pytest.mark.parametrize("screen", [screen_of_256_colours, platform_of_vulkan_surfaces],
                         ids=["an X screen of 256 colours",
                              "a platform that shows Vulkan surfaces alone"])
def test_a_display_that_cannot_show_the_window_is_reported_not_left_blank(desktop, launch,
                                                                          screen):
    env, why = screen(desktop)
    program = launch(env)
    assert program.ended_with(timeout=10.0) == 1
    assert report_lines(program.stderr()) == [UNSHOWABLE % why]


@pytest.fixture
def killed_x_server():
    """An X server of the test's own, on a number of its own (reserved_x_number), and a call
    that kills it `delay` seconds after a program's start; its display name. X servers that
    choose their own number take one whose server is gone at once, and the program would
    find another test's server answering there."""
    for number in reserved_x_number():
        read_end, write_end = os.pipe()
        server = subprocess.Popen(["Xvfb", ":%d" % number, "-nolock", "-displayfd",
                                   str(write_end), "-nolisten", "tcp", "-noreset"],
                                  pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        os.close(write_end)
        first_line(read_end, "Xvfb ready")

        def kill_after(delay, started):
            time.sleep(delay)
            server.kill()
            server.wait()
            return started

        yield ":%d" % number, kill_after
        server.kill()
        server.wait()
        with contextlib.suppress(FileNotFoundError):
            os.remove("/tmp/.X11-unix/X%d" % number)  # left by a killed server


# Killed 20 to 30 ms in, the program crashed in Qt's set-up of the screen (QXcbScreen reads a
# reply the dead server never sent); later it ended on Qt's own warning, with no report. Which
# step a delay meets depends on the machine: the delays span them all.
@pytest.mark.parametrize("delay", [step / 1000 for step in range(0, 60, 3)] + [0.1, 0.3, 1.0],
                         ids=lambda delay: "%g ms" % (delay * 1000))
def test_an_x_server_killed_during_the_start_is_reported(launch, killed_x_server, delay):
    display, kill_after = killed_x_server
    program = kill_after(delay, launch({"DISPLAY": display}))
    assert program.ended_with(timeout=10.0) == 1
    assert report_lines(program.stderr()) in (
        [NO_DISPLAY % ('the X display "%s" named by DISPLAY' % display)], [LOST_X % display])


NO_ANSWER = ("kestrovel: Error 9: the desktop did not answer within 8 s as the window was opened "
             "(%s, its session bus or its accessibility bus); nothing was changed\n")


def listening_socket(tmp_path, name):
    """A socket that takes every connection and never answers, as a stopped peer does."""
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(str(tmp_path / name))
    listener.listen()
    return listener


@pytest.mark.parametrize("peer", ["X server", "compositor", "session bus", "accessibility bus"])
def test_a_peer_that_never_answers_is_reported_within_ten_seconds(desktop, launch, tmp_path,
                                                                  silent_x_display, peer):
    # Each waited on for ever: no window and no word, from a program that looked hung.
    if peer == "X server":
        env, report = {"DISPLAY": silent_x_display}, NO_ANSWER % (
            'the X display "%s" named by DISPLAY' % silent_x_display)
    elif peer == "compositor":
        compositor = FakeCompositor(str(tmp_path), "wayland-fake", SILENT)
        env = gnome_on_wayland(tmp_path, WAYLAND_DISPLAY="wayland-fake", DISPLAY=None,
                               QT_QPA_PLATFORM="wayland")
        report = NO_ANSWER % 'the Wayland socket "wayland-fake" named by WAYLAND_DISPLAY'
    elif peer == "session bus":
        listener = listening_socket(tmp_path, "bus")
        env = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=%s" % (tmp_path / "bus")}
        report = NO_ANSWER % ('the X display "%s" named by DISPLAY' % desktop.env["DISPLAY"])
    else:
        listener = listening_socket(tmp_path, "at-spi")
        env = {"AT_SPI_BUS_ADDRESS": "unix:path=%s" % (tmp_path / "at-spi")}
        report = NO_ANSWER % ('the X display "%s" named by DISPLAY' % desktop.env["DISPLAY"])
    try:
        program = launch(env)
        assert program.ended_with(timeout=10.0) == 1
        assert report_lines(program.stderr()) == [report]
    finally:
        if peer == "compositor":
            compositor.close()
        elif peer != "X server":
            listener.close()


def test_a_warning_made_fatal_is_reported_not_dumped(desktop, launch):
    # A scale no screen has makes the program warn at once, on every Qt; QT_FATAL_WARNINGS
    # made a warning an abort with a core.
    program = launch({"QT_FATAL_WARNINGS": "1", "QT_SCALE_FACTOR": "two"})
    assert program.ended_with() == 1
    assert report_lines(program.stderr()) == [
        "kestrovel: Error 6: a warning made fatal by QT_FATAL_WARNINGS: QT_SCALE_FACTOR is two, "
        "not a screen's (0.25 to 8): it is not used.\n"]


def gnome_on_wayland(runtime_dir, **more):
    """The variables of GNOME's Wayland session, with the session's X display as its
    XWayland and its Wayland socket (if any) in `runtime_dir`."""
    return dict(XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="GNOME",
                XDG_RUNTIME_DIR=str(runtime_dir), **more)


# A scaled output as a compositor reports it (its mode twice its size in the layout), which
# would take the program native.
SCALED_OUTPUT = [("wl_output", 1), ("zxdg_output_manager_v1", 2)]


@pytest.mark.parametrize("mode, offered", [
    (SILENT, []),
    (ANSWERS_ONCE, SCALED_OUTPUT),
    (ANSWERS, SCALED_OUTPUT),
], ids=["a compositor that never answers", "one that answers once, then stops",
        "a scaled output and nothing to show a window on"])
def test_a_compositor_that_cannot_answer_or_host_it_leaves_it_to_xwayland(
        desktop, launch, tmp_path, mode, offered):
    with FakeCompositor(str(tmp_path), "wayland-fake", mode, offered):
        program = launch(gnome_on_wayland(tmp_path, WAYLAND_DISPLAY="wayland-fake"))
        # Asked of the compositor within a second, not for ever: the window comes, even
        # for a sanitizer build on a busy machine, well within this.
        desktop.wait_for_window("Kestrovel", timeout=10.0)
        quit_by_space(desktop)
        assert program.ended_with() == 0


def test_a_wayland_socket_handed_to_it_is_never_taken(desktop, launch, tmp_path):
    # Descriptor 2 named as the compositor's connection: taken and closed, the report line
    # would go down the X connection opened in its place.
    program = launch(gnome_on_wayland(tmp_path, WAYLAND_SOCKET="2", LD_PRELOAD=SHIM,
                                      KESTROVEL_GETRANDOM="no-bytes"))
    assert close_the_report(desktop, program) == 1
    assert report_lines(program.stderr()) == [UNAVAILABLE % "the system call returned no bytes"]


STUCK = "it gave one byte 6 times in a row, as a stuck source does"
FAR_FROM_UNIFORM = "it gave one byte 20 times in 512, as a source far from uniform does"


# Each a way getrandom(2) breaks, or a source that passes for working and is not: shown as
# rolls, the alternating words gave 1 : 6 : 1 : 6 for ten d6, the stuck top byte all 6s, the
# counter all 1s.
@pytest.mark.parametrize("mode, reason", [
    ("no-bytes", "the system call returned no bytes"),
    (str(errno.ENOSYS), "Function not implemented"),
    (str(errno.EPERM), "Operation not permitted"),
    (str(errno.EINTR), "the system call was interrupted 100 times in a row"),
    ("0", "the system call failed and gave no reason"),
    ("not-ready", "the kernel's generator was not ready within a second (it gathers entropy "
                  "after boot)"),
    ("too-many", "the system call returned more bytes than asked for"),
    ("zeros", STUCK),
    ("alternating", FAR_FROM_UNIFORM),
    ("top-byte-stuck", STUCK),
    ("counter", STUCK),
], ids=["the call returns no bytes", "no such call", "filtered out", "interrupted each time",
        "failing with errno 0", "a generator not yet ready", "more bytes than asked",
        "zero bytes only", "two words by turns", "the top byte stuck", "a counter"])
def test_a_broken_generator_is_reported_at_start_and_shows_no_line(desktop, launch, mode,
                                                                   reason):
    program = launch({"LD_PRELOAD": SHIM, "KESTROVEL_GETRANDOM": mode})
    assert close_the_report(desktop, program) == 1
    assert report_lines(program.stderr()) == [UNAVAILABLE % reason]


def test_a_generator_that_repeats_its_block_is_reported_before_a_repeated_roll(desktop,
                                                                               launch):
    # Each read gives the same block of 1,024 words: the rolls from the second would repeat
    # the first's. Ten d100 at each Space on Roll: the 103rd roll needs the second block.
    program = launch({"LD_PRELOAD": SHIM, "KESTROVEL_GETRANDOM": "same-block"})
    roll_ten_d100(desktop, wait_until_shown(desktop, desktop.wait_for_window("Kestrovel")))
    desktop.keys("--repeat", "110", "--delay", "20", "space")
    wait_for("the report on standard error", lambda: report_lines(program.stderr()),
             timeout=10.0)
    assert report_lines(program.stderr()) == [
        UNAVAILABLE % "it gave the same block twice, as a source that repeats itself does"]
    desktop.close_windows("Kestrovel")
    assert program.ended_with() == 1


def test_with_standard_error_a_pipe_nobody_reads_a_failure_is_still_reported(desktop, launch):
    # As after `kestrovel |& less` once less has quit: every write to standard error fails.
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        program = launch({"LD_PRELOAD": SHIM, "KESTROVEL_GETRANDOM": "no-bytes"},
                         stderr=write_end)
    finally:
        os.close(write_end)
    assert close_the_report(desktop, program) == 1


TOO_FEW_FILES = ("kestrovel: Error 10: the program may open only %d files at once (ulimit -n), "
                 "%d are open already, and it needs 32 more to start; nothing was changed\n")
TOO_LITTLE_STACK = ("kestrovel: Error 10: the stack is limited to %d KiB (ulimit -s), and the "
                    "program needs 1024 KiB to start; nothing was changed\n")
TOO_LITTLE_ADDRESS_SPACE = (
    "kestrovel: Error 8: not enough memory to start: the address space is limited to %d MiB "
    "(ulimit -v), and the program needs 512 MiB; nothing was changed\n")
# The sanitizers' runtime reserves terabytes of address space before the program starts, and
# opens a pipe of its own to check that memory can be read (without one, a sound object reads
# as having an invalid vptr).
NOT_SANITIZED = pytest.mark.skipif(SANITIZED, reason="the sanitizers need room of their own")


def limited(which, value):
    """What sets a limit in the child before it starts, as `ulimit` does (soft and hard)."""
    return lambda: resource.setrlimit(which, (value, value))


def open_files_report(limit, inherited):
    """The report of too few files, open the standard three and those inherited."""
    return TOO_FEW_FILES % (limit, 3 + inherited)


@pytest.mark.parametrize("which, value, inherited, report", [
    pytest.param(resource.RLIMIT_NOFILE, 4, 0, open_files_report(4, 0), marks=NOT_SANITIZED),
    (resource.RLIMIT_NOFILE, 12, 0, open_files_report(12, 0)),
    # Enough for a program with the standard three alone, not with 58 more left open by the
    # launcher: GLib trapped on its own pipes, or the X connection froze.
    (resource.RLIMIT_NOFILE, 64, 58, open_files_report(64, 58)),
    pytest.param(resource.RLIMIT_AS, 140000 * 1024, 0, TOO_LITTLE_ADDRESS_SPACE % 136,
                 marks=NOT_SANITIZED),
    pytest.param(resource.RLIMIT_AS, 350000 * 1024, 0, TOO_LITTLE_ADDRESS_SPACE % 341,
                 marks=NOT_SANITIZED),
    # fontconfig's parser overflowed the stack with a core.
    pytest.param(resource.RLIMIT_STACK, 64 * 1024, 0, TOO_LITTLE_STACK % 64,
                 marks=NOT_SANITIZED),
], ids=["ulimit -n 4", "ulimit -n 12", "ulimit -n 64, 58 inherited", "ulimit -v 140000",
        "ulimit -v 350000", "ulimit -s 64"])
def test_a_limit_too_low_to_start_is_reported_in_words(desktop, launch, which, value,
                                                       inherited, report):
    left_open = [os.open(os.devnull, os.O_RDONLY) for _ in range(inherited)]
    try:
        program = launch(preexec_fn=limited(which, value), pass_fds=left_open)
    finally:
        for descriptor in left_open:
            os.close(descriptor)
    assert program.ended_with() == 1
    assert report_lines(program.stderr()) == [report]


# A stack of 16 KiB or less overflows in the system's loader, before the program runs.
@pytest.mark.parametrize("which, soft", [
    (resource.RLIMIT_STACK, 32 * 1024),
    (resource.RLIMIT_NOFILE, 16),
], ids=["ulimit -S -s 32", "ulimit -S -n 16"])
def test_a_soft_limit_too_low_is_raised_and_it_runs(desktop, launch, which, soft):
    hard = resource.getrlimit(which)[1]
    program = launch(preexec_fn=lambda: resource.setrlimit(which, (soft, hard)))
    quit_by_space(desktop)
    assert program.ended_with() == 0


TOO_FEW_THREADS = ("kestrovel: Error 10: the program could not start the 3 threads it needs: "
                   "ulimit -u allows the user %d processes and threads at once; nothing was "
                   "changed\n")


@pytest.fixture
def as_a_user_limited_to():
    """Makes the environment and the start of a program run by a user who may run `processes`
    processes and threads at once (ulimit -u): root is not held to that limit, so there the
    program runs as a user of the test's own, who runs nothing else, with a home and a
    runtime folder of its own (in the machine's temporary folder: the test's own is closed
    to other users)."""
    reserved = reserved_user_id() if os.getuid() == 0 else None
    user_id = next(reserved) if reserved else None
    folder = tempfile.mkdtemp(prefix="kestrovel-user-", dir="/tmp")
    if user_id is not None:
        os.chown(folder, user_id, user_id)

    def limited_to(processes):
        def start():
            resource.setrlimit(resource.RLIMIT_NPROC, (processes, processes))
            if user_id is not None:
                os.setgroups([])
                os.setgid(user_id)
                os.setuid(user_id)

        return {"HOME": folder, "XDG_RUNTIME_DIR": folder}, start

    yield limited_to
    shutil.rmtree(folder, ignore_errors=True)
    if reserved:
        reserved.close()


# Qt waited for ever on a thread it could not start ("QThread::start: Thread creation
# error"), and the start's watch ended by an uncaught exception with a core.
@pytest.mark.parametrize("processes", [1, 2, 3])
def test_too_few_threads_allowed_is_reported_in_words(desktop, launch, as_a_user_limited_to,
                                                      processes):
    env, start = as_a_user_limited_to(processes)
    program = launch(env, preexec_fn=start)
    assert program.ended_with() == 1
    assert report_lines(program.stderr()) == [TOO_FEW_THREADS % processes]


def test_with_the_threads_it_needs_and_no_more_it_runs(desktop, launch, as_a_user_limited_to):
    if os.getuid() != 0:
        pytest.skip("the user's own processes count against the limit; the test's own user has "
                    "none")
    env, start = as_a_user_limited_to(4)
    program = launch(env, preexec_fn=start)
    quit_by_space(desktop)
    assert program.ended_with() == 0


def test_past_the_file_size_limit_a_write_is_lost_and_the_program_runs(desktop, launch,
                                                                      tmp_path):
    # ulimit -f 0 with standard error a file: the first warning Qt writes there would end
    # the program by SIGXFSZ, with a core. XDG_RUNTIME_DIR unset makes Qt warn at once.
    with open(tmp_path / "stderr", "w") as stderr:
        program = launch({"XDG_RUNTIME_DIR": None}, stderr=stderr,
                         preexec_fn=limited(resource.RLIMIT_FSIZE, 0))
    quit_by_space(desktop)
    assert program.ended_with() == 0


@NOT_SANITIZED
def test_with_the_address_space_it_needs_and_no_more_it_runs(desktop, launch):
    program = launch(preexec_fn=limited(resource.RLIMIT_AS, 512 * 2**20))
    quit_by_space(desktop)
    assert program.ended_with() == 0


def named_file(tmp_path, kind):
    """A path naming what a library, reading it whole as its file, would never finish."""
    if kind == "a device":
        return "/dev/zero"  # endless
    path = str(tmp_path / "named")
    if kind == "a pipe":
        os.mkfifo(path)  # opened, waits for a writer
    elif kind == "a socket":
        listening = socket.socket(socket.AF_UNIX)
        listening.bind(path)
    else:
        with open(path, "w") as sparse:
            sparse.truncate(50 * 10**9)  # read, it kept a core busy for more than 15 s
    return path


@pytest.mark.parametrize("kind", ["a device", "a pipe", "a socket",
                                  "a file of more than 16 MiB"])
@pytest.mark.parametrize("variable", ["FONTCONFIG_FILE", "XAUTHORITY"])
def test_a_file_it_could_never_read_named_for_the_start_is_set_aside(desktop, launch, tmp_path,
                                                                     variable, kind):
    path = named_file(tmp_path, kind)
    program = launch({variable: path})
    quit_by_space(desktop)
    assert program.ended_with() == 0
    assert "%s names %s, %s" % (variable, path, kind) in program.stderr()


# Each a scale a user can mistype, with what it did: a window of 32767 x 32767 pixels whose
# first paint never ended, a crash, or no window for ever.
@pytest.mark.parametrize("variable, value", [
    ("QT_FONT_DPI", "100000"), ("QT_FONT_DPI", "2147483647"), ("QT_FONT_DPI", "0"),
    ("QT_SCALE_FACTOR", "100"), ("QT_SCALE_FACTOR", "-1"), ("QT_SCALE_FACTOR", "0"),
    ("QT_SCALE_FACTOR", "nan"), ("QT_SCALE_FACTOR", "inf"), ("QT_SCALE_FACTOR", "1e-9"),
    ("QT_SCALE_FACTOR", "1e9"), ("QT_SCALE_FACTOR", "two"),
])
def test_a_scale_no_screen_has_is_set_aside_with_a_warning(desktop, launch, variable, value):
    program = launch({variable: value})
    quit_by_space(desktop)
    assert program.ended_with() == 0
    assert "%s is %s, not a screen's" % (variable, value) in program.stderr()


@pytest.mark.parametrize("variable, value", [("QT_FONT_DPI", "144"),
                                             ("QT_SCALE_FACTOR", "1.5")])
def test_a_scale_a_screen_can_have_is_kept(desktop, launch, variable, value):
    program = launch({variable: value})
    quit_by_space(desktop)
    assert program.ended_with() == 0
    assert variable not in program.stderr()


@pytest.mark.skipif(SANITIZED,
                    reason="the sanitizers' allocator ends the program on an address-space limit")
def test_running_out_of_memory_is_reported_in_words(desktop, launch):
    require("prlimit")
    program = launch()
    window = desktop.wait_for_window("Kestrovel")
    # Once its first frame is drawn, all it takes to run is in place: room for 64 MiB more
    # than it has taken then, and 10 MiB pasted into the box: laying out that line needs far
    # more.
    origin = wait_until_shown(desktop, window)
    limit = psutil.Process(program.pid).memory_info().vms + 64 * 2**20
    desktop.run("prlimit", "--pid", str(program.pid), "--as=%d" % limit)
    desktop.set_clipboard("7" * (10 * 1024 * 1024))
    click(desktop, origin, "txtDisp")
    desktop.keys("ctrl+v")
    report = wait_for("the report's box", lambda: [
        w for w in desktop.x.visible_windows("Kestrovel") if w != window], timeout=30,
        seen=lambda: "the windows %s" % desktop.x.names_shown())[0]
    desktop.x.close_window(report)
    assert program.ended_with() == 1
    assert report_lines(program.stderr()) == [
        "kestrovel: Error 8: not enough memory to carry out the last action; nothing was "
        "lost\n"]


def autolaunches(runtime):
    """The processes that libdbus's autolaunch would leave behind for a program whose
    runtime folder is `runtime`, by process id: theirs alone, not the machine's."""
    found = set()
    for process in processes_naming("XDG_RUNTIME_DIR", str(runtime)):
        with contextlib.suppress(psutil.Error):
            if "--autolaunch" in " ".join(process.cmdline()):
                found.add(process.pid)
    return found


def test_without_a_session_bus_none_is_started_and_nothing_is_written(tmp_path, desktop,
                                                                      launch):
    require("dbus-launch")  # what libdbus would autolaunch
    home, runtime = tmp_path / "home", tmp_path / "runtime"
    home.mkdir()
    runtime.mkdir(mode=0o700)  # as Qt asks of a runtime folder
    # The XDG folders left to their defaults, inside that home, where a file the program
    # wrote would be seen.
    program = launch({"DBUS_SESSION_BUS_ADDRESS": None, "HOME": str(home),
                      "XDG_RUNTIME_DIR": str(runtime), "XDG_CONFIG_HOME": None,
                      "XDG_DATA_HOME": None, "XDG_STATE_HOME": None, "XDG_CACHE_HOME": None})
    quit_by_space(desktop)
    assert program.ended_with() == 0, program.stderr()
    assert autolaunches(runtime) == set()
    assert os.listdir(home) == []
