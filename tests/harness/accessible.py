"""The program as a screen reader meets it, over the AT-SPI bus of the session's D-Bus, with
pyatspi as the assistive-technology client."""

import importlib
import importlib.util
import os

from harness.base import MissingTool, wait_for

pyatspi = None  # imported by listen(), once this process is on the session's bus


def listen(desktop):
    """Tells applications of the session that an assistive technology listens, as a screen
    reader does when it starts; then this process becomes the client on that session's bus."""
    global pyatspi
    if importlib.util.find_spec("pyatspi") is None:
        raise MissingTool("python3-pyatspi")
    desktop.bus.enable_accessibility(True)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
    os.environ.pop("DISPLAY", None)
    pyatspi = importlib.import_module("pyatspi")


def descendants(node):
    for child in node:
        yield child
        yield from descendants(child)


def program_window(name="Kestrovel", timeout=10.0):
    """The program's frame and its controls by accessible name (not the notification that
    announces a new line)."""
    desktop = pyatspi.Registry.getDesktop(0)
    application = wait_for("an application named %r on the accessibility bus" % name,
                           lambda: next((a for a in desktop if a is not None and a.name == name),
                                        None), timeout,
                           seen=lambda: [a.name for a in desktop if a is not None])
    window = wait_for("the application's frame", lambda: next(
        (w for w in application if w.getRoleName() == "frame"), None), timeout)
    return window, {node.name: node for node in descendants(window)
                    if node.getRoleName() != "notification"}


def run_events(first, after_ms, timeout=10.0):
    """Runs pyatspi's event loop, calling `first()` once `after_ms` have passed, until a
    listener stops the loop or `timeout` passes. Its timers go with it: one left behind would
    fire in a later test's loop and end that one."""
    from gi.repository import GLib

    pending = {}

    def once(name, milliseconds, action):
        def fire():
            pending.pop(name)
            action()
            return False
        pending[name] = GLib.timeout_add(milliseconds, fire)

    once("first", after_ms, first)
    once("stop", int(timeout * 1000), pyatspi.Registry.stop)
    try:
        pyatspi.Registry.start()
    finally:
        for source in pending.values():
            GLib.source_remove(source)


def do_action(node, name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index(name))


def text_of(node):
    return node.queryText().getText(0, -1)
