"""The colour schemes users choose, each written where its desktop keeps it in the user's
home: a session's `scheme`, set up before its desktop starts."""

import os


def breeze_dark(session):
    """KDE Plasma's Breeze Dark, in kdeglobals."""
    write_kdeglobals(session, BREEZE_DARK)


def kde_high_contrast(session):
    """A high-contrast scheme as a user makes one in Plasma's colour settings (Plasma 5.27
    ships none): white on black, black on yellow where selected."""
    write_kdeglobals(session, KDE_HIGH_CONTRAST)


def adwaita_dark(session):
    """GNOME's Adwaita-dark as the GTK theme, where GTK reads it: its own settings file on
    X11, where no settings daemon runs; GNOME's settings on Wayland."""
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "gtk-3.0")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "settings.ini"), "w") as settings:
        settings.write("[Settings]\ngtk-theme-name=Adwaita-dark\n")
    write_gnome_settings(session, "[org/gnome/desktop/interface]\ngtk-theme='Adwaita-dark'\n")


def gnome_high_contrast(session):
    """GNOME Settings' high-contrast switch on."""
    write_gnome_settings(session, "[org/gnome/desktop/a11y/interface]\nhigh-contrast=true\n")


def write_gnome_settings(session, keys):
    """GNOME's settings, in GSettings' keyfile."""
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "keyfile"), "a") as keyfile:
        keyfile.write(keys)
    session.env["GSETTINGS_BACKEND"] = "keyfile"


def write_kdeglobals(session, colours):
    os.makedirs(session.env["XDG_CONFIG_HOME"], exist_ok=True)
    with open(os.path.join(session.env["XDG_CONFIG_HOME"], "kdeglobals"), "w") as config:
        config.write(colours)
    session.env["KDE_SESSION_VERSION"] = "5"


# Breeze Dark, as Plasma 5.27 writes it into kdeglobals.
BREEZE_DARK = """\
[Colors:Button]
BackgroundNormal=41,44,48
ForegroundNormal=252,252,252
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
[Colors:View]
BackgroundNormal=20,22,24
ForegroundNormal=252,252,252
[Colors:Window]
BackgroundNormal=32,35,38
ForegroundNormal=252,252,252
[General]
ColorScheme=BreezeDark
"""

KDE_HIGH_CONTRAST = """\
[Colors:Button]
BackgroundNormal=0,0,0
ForegroundNormal=255,255,255
[Colors:Selection]
BackgroundNormal=255,255,0
ForegroundNormal=0,0,0
[Colors:View]
BackgroundNormal=0,0,0
ForegroundNormal=255,255,255
[Colors:Window]
BackgroundNormal=0,0,0
ForegroundNormal=255,255,255
[General]
ColorScheme=HighContrast
"""
