"""D-Bus as the tests speak it: a client connection to a session's own bus, through Gio."""

from gi.repository import Gio, GLib

PROPERTIES = "org.freedesktop.DBus.Properties"


class Bus:
    def __init__(self, address):
        self.connection = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def close(self):
        self.connection.close_sync(None)

    def call(self, name, path, interface, method, signature="()", *arguments, timeout=10.0):
        """A method call, waited for; its reply's values, unpacked. A GLib.Error says why it
        failed."""
        reply = self.connection.call_sync(name, path, interface, method,
                                          GLib.Variant(signature, arguments), None,
                                          Gio.DBusCallFlags.NONE, int(timeout * 1000), None)
        return reply.unpack()

    def get(self, name, path, interface, property):
        return self.call(name, path, PROPERTIES, "Get", "(ss)", interface, property)[0]

    def set(self, name, path, interface, property, value):
        """Sets a property to `value`, a GLib.Variant."""
        self.call(name, path, PROPERTIES, "Set", "(ssv)", interface, property, value)

    def own(self, name):
        """Takes `name` on the bus for this connection."""
        self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "RequestName", "(su)", name, 4)

    def has_owner(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", "(s)", name)[0]

    def tell_activated_services(self, **variables):
        """What a desktop session's start-up tells the bus, so that the services it starts
        get these variables."""
        self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "UpdateActivationEnvironment", "(a{ss})", variables)

    def enable_accessibility(self, enabled):
        """Tells applications whether an assistive technology listens, as a screen reader does
        when it starts."""
        self.set("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status", "IsEnabled",
                 GLib.Variant("b", enabled))
