"""Real desktops for the real program, each torn down afterwards with every process it
started: base (what every session shares), x11 (Xvfb under a window manager), wayland
(weston, and GNOME's and KDE's compositors nested in an X server), wine (a Wine prefix on an
X desktop), and desktops, the one list of the desktops the launch tests cover."""
