#pragma once
// The Linux desktop's D-Bus, which Qt uses for accessibility and the desktop's settings.

namespace kestrovel::runtime::qt {

// A program started in a plain X session that has no session bus must not start one: libdbus would
// "autolaunch" a bus through dbus-launch, which takes seconds, outlives the program and
// writes under ~/.dbus, while the program reads and writes no files. (Without a session bus
// Qt 6.4 cannot reach the accessibility bus either: the address the desktop publishes on the
// X root window is announced before its bridge listens. An autolaunched bus did not help
// there, since it runs no accessibility service.)
//
// When no session bus is named and none is at its standard place, marks it disabled for
// this process, so that libdbus fails at once instead of autolaunching. Before Qt starts.
void preventSessionBusAutolaunch();

// A screen reader started after the program must still find it, as it finds GTK programs:
// Qt 6.4 reads the desktop's "screen reader on" switch once, at start, and never again, so
// the program always registers with the desktop's accessibility bus. Before Qt starts.
void stayReachableByScreenReaders();

} // namespace kestrovel::runtime::qt
