"""The harness the desktop, screen-reader and Windows tests stand on: real desktops for the
real program, each torn down afterwards with every process it started.

base (waits, processes, what every session shares), xwindows (an X display read through
python3-xlib), bus (D-Bus calls through Gio), x11 (Xvfb under a window manager), wayland
(weston, and GNOME's and KDE's compositors nested in an X server), wine (a Wine prefix on an
X desktop), desktops (the one list of the desktops the launch tests cover), program (the
program under test, started as a user starts it), program_window (its window as driven from
outside), accessible and screen_reader (AT-SPI and Orca)."""
