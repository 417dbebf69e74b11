#pragma once
// What Qt reads from the Linux desktop's environment as it starts, prepared before it does.

#include "runtime/qt/desktop/desktops.h"

namespace kestrovel::runtime::qt {

// A file the environment names for fontconfig or libXau (FONTCONFIG_FILE, XAUTHORITY) that
// they could never finish reading (a device, a pipe, a socket, a file of more than 16 MiB),
// and a scale (QT_SCALE_FACTOR, QT_FONT_DPI) that no screen has, are set aside, each with a
// warning. Then three settings, each only where the user has not chosen otherwise:
// - No session bus is started. A program started in a plain X session that has none must
//   not start one: libdbus would "autolaunch" a bus through dbus-launch, which takes seconds,
//   outlives the program and writes under ~/.dbus, while the program reads and writes no
//   files. When no session bus is named and none is at its standard place, it is marked
//   disabled for this process, so that libdbus fails at once. (Without a session bus Qt 6.4
//   cannot reach the accessibility bus either: the address the desktop publishes on the X
//   root window is announced before its bridge listens.)
// - Screen readers started later still find the program, as they find GTK programs: Qt 6.4
//   reads the desktop's "screen reader on" switch once, at start, and never again, so the
//   program always registers with the desktop's accessibility bus there.
//   Qt workaround: 6.4.2 only; 6.8.2 follows org.a11y.Status itself, and is left to it.
// - XWayland where the desktop's row asks for it (desktops.h).
void prepareDesktopEnvironment(const Desktop& desktop);

} // namespace kestrovel::runtime::qt
