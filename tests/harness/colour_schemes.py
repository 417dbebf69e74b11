"""The colour schemes users choose, each written where its desktop keeps it in the user's
home: a session's `scheme`, set up before its desktop starts."""

import os

# Breeze's text on its dark faces.
WHITE_TEXT = (252, 252, 252)


def breeze_dark(session):
    """KDE Plasma's Breeze Dark, as Plasma 5.27 writes it into kdeglobals."""
    write_kdeglobals(session, "BreezeDark", {
        "Button": ((41, 44, 48), WHITE_TEXT), "Selection": ((61, 174, 233), WHITE_TEXT),
        "View": ((20, 22, 24), WHITE_TEXT), "Window": ((32, 35, 38), WHITE_TEXT)})


def kde_high_contrast(session):
    """A high-contrast scheme as a user makes one in Plasma's colour settings (Plasma 5.27
    ships none): white on black, black on yellow where selected."""
    black, white = (0, 0, 0), (255, 255, 255)
    write_kdeglobals(session, "HighContrast", {
        "Button": (black, white), "Selection": ((255, 255, 0), black), "View": (black, white),
        "Window": (black, white)})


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


def turn_gnome_high_contrast(session, on):
    """GNOME Settings' high-contrast switch turned while the session runs: its keyfile
    rewritten, which GSettings in each running program watches."""
    path = os.path.join(session.env["XDG_CONFIG_HOME"], "glib-2.0", "settings", "keyfile")
    with open(path) as keyfile:
        keys = keyfile.read()
    with open(path, "w") as keyfile:
        keyfile.write(keys.replace("high-contrast=%s" % str(not on).lower(),
                                   "high-contrast=%s" % str(on).lower()))


def write_gnome_settings(session, keys):
    """GNOME's settings, in GSettings' keyfile."""
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "keyfile"), "a") as keyfile:
        keyfile.write(keys)
    session.env["GSETTINGS_BACKEND"] = "keyfile"


def write_kdeglobals(session, name, roles):
    """A KDE colour scheme: each role's background and text colour."""
    lines = []
    for role, (background, text) in roles.items():
        lines += ["[Colors:%s]" % role, "BackgroundNormal=%d,%d,%d" % background,
                  "ForegroundNormal=%d,%d,%d" % text]
    lines += ["[General]", "ColorScheme=" + name]
    os.makedirs(session.env["XDG_CONFIG_HOME"], exist_ok=True)
    with open(os.path.join(session.env["XDG_CONFIG_HOME"], "kdeglobals"), "w") as config:
        config.write("\n".join(lines) + "\n")
    session.env["KDE_SESSION_VERSION"] = "5"
