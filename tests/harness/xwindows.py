"""An X display as the tests look at it, through python3-xlib: its windows by name, their
properties, places and states, the input focus, what the screen shows, and the requests a
user's clicks on a frame send to the window manager. A window that is gone is an answer
(None, or not shown), never an error."""

import contextlib
import os

import Xlib.ext
from Xlib import X, Xatom, display, error
from Xlib.protocol import event

# The harness speaks the core protocol alone. Left to load its extension modules, python3-xlib
# 0.33 fails to connect to XWayland: its RANDR module files a subevent under a code that
# another extension's event already holds ("'type' object does not support item assignment").
Xlib.ext.__extensions__ = []

# The errors of a request about a window that has gone meanwhile.
GONE = (error.BadWindow, error.BadDrawable, error.BadMatch)
# WM_STATE's states.
STATES = {0: "Withdrawn", 1: "Normal", 3: "Iconic"}


@contextlib.contextmanager
def authority(path):
    """python3-xlib reads the X authority file from XAUTHORITY, in this process."""
    before = os.environ.get("XAUTHORITY")
    if path:
        os.environ["XAUTHORITY"] = path
    try:
        yield
    finally:
        if before is None:
            os.environ.pop("XAUTHORITY", None)
        else:
            os.environ["XAUTHORITY"] = before


class XDisplay:
    def __init__(self, name, xauthority=None):
        with authority(xauthority):
            self.display = display.Display(name)
        # A request that has no reply and meets a gone window reports it here, later.
        self.display.set_error_handler(lambda *_: None)
        self.root = self.display.screen().root

    def close(self):
        self.display.close()

    def atom(self, name):
        return self.display.intern_atom(name)

    def window(self, wid):
        return self.display.create_resource_object("window", wid)

    def property(self, wid, name):
        """A property's values (a string for text, atom names for atoms, else numbers); None
        when it is not set or the window is gone."""
        try:
            found = self.window(wid).get_full_property(self.atom(name), X.AnyPropertyType)
        except GONE:
            return None
        if found is None:
            return None
        if found.property_type == Xatom.ATOM:
            return [self.display.get_atom_name(a) for a in found.value]
        if found.format == 8:
            value = found.value
            return value.decode(errors="replace") if isinstance(value, bytes) else value
        return list(found.value)

    def name(self, wid):
        return self.property(wid, "_NET_WM_NAME") or self.property(wid, "WM_NAME")

    def is_viewable(self, wid):
        try:
            return self.window(wid).get_attributes().map_state == X.IsViewable
        except GONE:
            return False

    def all_windows(self):
        def below(window):
            try:
                children = window.query_tree().children
            except GONE:
                return
            for child in children:
                yield child.id
                yield from below(child)

        return list(below(self.root))

    def visible_windows(self, name=None, pid=None):
        """The ids of the viewable windows named `name`, or owned by process `pid`."""
        return [wid for wid in self.all_windows() if self.is_viewable(wid)
                and (name is None or self.name(wid) == name)
                and (pid is None or self.property(wid, "_NET_WM_PID") == [pid])]

    def names_shown(self):
        """The names of every viewable window: what a wait for one saw instead."""
        return sorted({self.name(wid) for wid in self.visible_windows()} - {None, ""})

    def geometry(self, wid):
        """A window's client area on the screen: x, y, width, height; None once it is gone."""
        try:
            window = self.window(wid)
            size = window.get_geometry()
            origin = self.root.translate_coords(window, 0, 0)
        except GONE:
            return None
        return origin.x, origin.y, size.width, size.height

    def state(self, wid):
        """The window's WM_STATE, as a name ("Normal", "Iconic"), and whether it is viewable."""
        values = self.property(wid, "WM_STATE")
        return (STATES.get(values[0]) if values else None), self.is_viewable(wid)

    def size_hints(self, wid):
        """The smallest and largest sizes the window allows, ((w, h), (w, h))."""
        try:
            hints = self.window(wid).get_wm_normal_hints()
        except GONE:
            return None
        return (hints.min_width, hints.min_height), (hints.max_width, hints.max_height)

    def wm_class(self, wid):
        try:
            return self.window(wid).get_wm_class()
        except GONE:
            return None

    def icon_sizes(self, wid):
        """The sizes of the icons in _NET_WM_ICON: each a width, a height, then its pixels."""
        values, sizes = self.property(wid, "_NET_WM_ICON") or [], []
        while len(values) >= 2:
            width, height = values[:2]
            sizes.append((width, height))
            values = values[2 + width * height:]
        return sorted(sizes)

    def motif_functions(self, wid):
        """The functions a window's Motif hints allow, as a window manager reads them (0x02
        resize, 0x04 move, 0x08 minimise, 0x10 maximise, 0x20 close): every one where the
        hints name no functions; with MWM_FUNC_ALL (0x01), all but those listed."""
        everything = 0x3E
        hints = self.property(wid, "_MOTIF_WM_HINTS")
        if not hints or not hints[0] & 0x01:  # MWM_HINTS_FUNCTIONS
            return everything
        listed = hints[1] & everything
        return everything & ~listed if hints[1] & 0x01 else listed

    def frame_extents(self, wid):
        """The manager's frame around a window: left, right, top, bottom."""
        return self.property(wid, "_NET_FRAME_EXTENTS") or [0] * 4

    def modifiers(self):
        """The modifiers the display holds down (X's mask: Shift 1, Control 4, Alt 8)."""
        return self.root.query_pointer().mask & 0xff

    def focused_window(self):
        """The window that has the input focus, or None."""
        focus = self.display.get_input_focus().focus
        return focus.id if hasattr(focus, "id") else None

    def manager_is_running(self):
        return bool(self.property(self.root.id, "_NET_SUPPORTING_WM_CHECK"))

    def ask_manager(self, wid, message, *data):
        """A message to the window manager about a window, as a pager or a frame's button
        sends it."""
        values = (list(data) + [0] * 5)[:5]
        self.root.send_event(
            event.ClientMessage(window=self.window(wid), client_type=self.atom(message),
                                data=(32, values)),
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.display.sync()

    def close_window(self, wid):
        self.ask_manager(wid, "_NET_CLOSE_WINDOW", X.CurrentTime, 2)

    def minimise_window(self, wid):
        self.ask_manager(wid, "WM_CHANGE_STATE", 3)  # IconicState

    def image(self):
        """The whole screen now, as a PIL RGB image."""
        from PIL import Image

        geometry = self.root.get_geometry()
        shot = self.root.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xffffffff)
        return Image.frombytes("RGB", (geometry.width, geometry.height), shot.data, "raw",
                               "BGRX")
