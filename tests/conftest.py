"""What every desktop, screen-reader and Windows test shares: a missing tool is a skip with
its reason, or a failure where every test must run (KESTROVEL_REQUIRE_ALL_TESTS=1, as in
build.sh test and CI); a module whose every test was skipped ends with CTest's skip status;
the desktop session a module's tests share (`desktop`); the launch tests run on the desktops
of the one list, or the one named by --desktop; the program under test is started by `launch`
and ended after each test; and a failing test keeps
what it saw (the screen, the program's standard error, the session's logs and processes) in
KESTROVEL_EVIDENCE_DIR, naming the files in its report."""

import contextlib
import os
import re
import shutil
import subprocess

import psutil
import pytest

from harness import program
from harness.base import MissingTool, Session, processes_naming
from harness.desktops import DESKTOPS, Desktop
from harness.x11 import XSession

REQUIRE_ALL = os.environ.get("KESTROVEL_REQUIRE_ALL_TESTS") == "1"
CTEST_SKIP = 77


def pytest_addoption(parser):
    parser.addoption("--desktop", choices=[d.name for d in DESKTOPS],
                     help="run the launch tests on this desktop of the list alone")


def pytest_generate_tests(metafunc):
    """A launch test runs on each desktop of the list it applies to (its for_desktops mark),
    one session of each shared by the module's tests."""
    marked = metafunc.definition.get_closest_marker("for_desktops")
    if marked:
        metafunc.parametrize("desktop", marked.args[0], ids=[d.name for d in marked.args[0]],
                             indirect=True, scope="module")


@pytest.fixture(scope="module")
def desktop(request):
    """The desktop session the module's tests share, started once: that of the desktop the
    test is parametrized with (indirectly: a desktop of the list, a scaled compositor, a
    colour scheme, Wine with settings), or of the module's DESKTOP, or else a plain X
    session under openbox. A desktop is whatever makes its session by `session()`."""
    chosen = getattr(request, "param", None) or getattr(request.module, "DESKTOP", None)
    with (chosen.session() if chosen else XSession()) as session:
        yield session


@pytest.fixture
def desktop_entry(request):
    """The desktop the test is parametrized with, as the module describes it: its family, its
    scale..."""
    return request.node.callspec.params["desktop"]


def pytest_collection_modifyitems(config, items):
    """With --desktop, the tests on the other desktops are left out."""
    chosen = config.getoption("desktop")
    if chosen is None:
        return
    kept, left_out = [], []
    for item in items:
        on = getattr(item, "callspec", None) and item.callspec.params.get("desktop")
        (left_out if isinstance(on, Desktop) and on.name != chosen else kept).append(item)
    config.hook.pytest_deselected(items=left_out)
    items[:] = kept


@pytest.fixture
def launch(request):
    """Starts the program under test in the module's `desktop` session (changes to its
    environment and output as program.kestrovel takes them); each run still going after the
    test is ended as a user ends it (program.end_as_a_user_does). The test then fails where
    a run ended by a signal or with a sanitizer's report, whatever the test itself checked,
    or wrote to standard error, where the test did not read it, a line other than the
    module's EXPECTED_STDERR (patterns)."""
    session = request.getfixturevalue("desktop")
    expected = getattr(request.module, "EXPECTED_STDERR", ())
    started = []

    def start(env=None, **options):
        started.append(program.kestrovel(session, env, expected=expected, **options))
        return started[-1]

    yield start
    program.end_as_a_user_does(session, started)
    faults = list(filter(None, (run.fault_at_end() for run in started)))
    assert not faults, "; ".join(faults)


@pytest.fixture
def other_window(desktop):
    """Opens another program's window, with a geometry as X takes it; closed after the test,
    once a failing one has kept the screen."""
    opened = []

    def open_window(geometry):
        opened.append(subprocess.Popen(["xmessage", "-geometry", geometry, "another program"],
                                       env=desktop.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL))
        return desktop.wait_for_window("xmessage")

    yield open_window
    for process in opened:
        process.kill()
        process.wait()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    report = (yield).get_result()
    if call.excinfo is not None and call.excinfo.errisinstance(MissingTool) and not REQUIRE_ALL:
        report.outcome = "skipped"
        report.longrepr = (str(item.path), item.location[1], "Skipped: %s" % call.excinfo.value)
    elif report.failed:
        kept = keep_evidence(item)
        if kept:
            report.sections.append(("evidence", "kept in %s:\n  %s" % kept))


def keep_evidence(item):
    """Copies what the failing test's session shows and has logged into a folder of its own;
    the folder and the files' names."""
    session = item.funcargs.get("desktop")
    root = os.environ.get("KESTROVEL_EVIDENCE_DIR")
    # A test's own "desktop" may be no session (a desktop of the list, say), and at the last
    # test's teardown the session may be gone.
    if not isinstance(session, Session) or root is None or session.logs is None or \
            not os.path.isdir(session.logs):
        return None
    folder = os.path.join(root, re.sub(r"[^\w.-]+", "_", item.nodeid))
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(session.logs, folder)
    with open(os.path.join(folder, "processes.txt"), "w") as listing:
        for process in processes_naming("XDG_RUNTIME_DIR", session.runtime_dir):
            with contextlib.suppress(psutil.Error):
                listing.write("%d %s %s\n" % (process.pid, process.status(),
                                               " ".join(process.cmdline())))
    try:
        session.screen_image().save(os.path.join(folder, "screen.png"))
    except Exception as failed:  # a screen that cannot be taken is evidence too
        with open(os.path.join(folder, "screen.txt"), "w") as note:
            note.write("no screenshot: %r\n" % failed)
    return folder, "\n  ".join(sorted(os.listdir(folder)))


def pytest_sessionfinish(session, exitstatus):
    stats = session.config.pluginmanager.get_plugin("terminalreporter").stats
    if exitstatus == 0 and stats.get("skipped") and not stats.get("passed"):
        session.exitstatus = CTEST_SKIP
