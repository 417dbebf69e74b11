"""A desktop whose accessibility bus answers late: a session bus of its own for the program,
on which a stand-in for the desktop's accessibility launcher (org.a11y.Bus) gives the real
accessibility bus's address only `delay` seconds after it is asked, and says that a screen
reader runs. A toolkit that shows its window before that answer comes, and drops what it
had to tell meanwhile, leaves a screen reader silent; 10 ms was enough to make every launch
so, in a machine's ordinary load.

The stand-in runs as a process of its own (this module, run as a script), so that its answer
comes on time whatever the test is doing meanwhile."""

import os
import sys

from harness.base import wait_for
from harness.bus import Bus

INTERFACES = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="readwrite"/>
    <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
  </interface>
</node>
"""


def late_session_bus(session, delay):
    """A session bus for the program alone, where the accessibility launcher answers `delay`
    seconds late with the session's own accessibility bus; its address."""
    real = session.bus.call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")[0]
    address = session.start_bus("--session")
    session.spawn([sys.executable, __file__, address, real, str(delay)],
                  env=dict(session.env, PYTHONPATH=os.path.dirname(os.path.dirname(__file__))),
                  log="late-accessibility-bus.log")
    bus = Bus(address)
    try:
        wait_for("the late accessibility launcher on its bus",
                 lambda: bus.has_owner("org.a11y.Bus"), timeout=30)
    finally:
        bus.close()
    return address


def serve(address, real_address, delay):
    from gi.repository import Gio, GLib

    bus = Bus(address)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
    status = {"IsEnabled": True, "ScreenReaderEnabled": True}

    def method_call(connection, sender, path, interface, method, parameters, invocation):
        GLib.timeout_add(int(delay * 1000), lambda: invocation.return_value(
            GLib.Variant("(s)", (real_address,))) and False)

    def get_property(connection, sender, path, interface, name):
        return GLib.Variant("b", status[name])

    def set_property(connection, sender, path, interface, name, value):
        status[name] = value.unpack()
        return True

    bus.connection.register_object("/org/a11y/bus", node.lookup_interface("org.a11y.Bus"),
                                   method_call, None, None)
    bus.connection.register_object("/org/a11y/bus", node.lookup_interface("org.a11y.Status"),
                                   None, get_property, set_property)
    bus.own("org.a11y.Bus")
    print("answering GetAddress %.3f s late with %s" % (delay, real_address), flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    serve(sys.argv[1], sys.argv[2], float(sys.argv[3]))
