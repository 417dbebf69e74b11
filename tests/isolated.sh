#!/usr/bin/env bash
# Runs one test apart from the desktop session it was started from, so that it gives the same
# answer from a GNOME or KDE terminal, a plain console or CI: none of the caller's display,
# session bus, desktop name, toolkit, speech or language settings reach it (what a screen
# reader says, and a message box's buttons, are in English), and it gets a runtime folder of
# its own (the caller's holds their session bus, which Qt would otherwise find), which is
# its temporary folder too, removed with whatever its programs left there (Wine's servers).
# The test's own variables come before its command, as env(1) takes them.
#   usage: isolated.sh [NAME=VALUE...] COMMAND [ARGUMENTS...]
set -uo pipefail

while IFS= read -r name; do
    case $name in
    DISPLAY | WAYLAND_DISPLAY | XAUTHORITY | SESSION_MANAGER | DESKTOP_SESSION | GDMSESSION | \
        XMODIFIERS | XDG_* | DBUS_* | QT_* | KDE_* | GNOME_* | GTK_* | GDK_* | GSETTINGS_* | \
        AT_SPI_* | SPEECHD_* | ORCA_* | WINE* | MUTTER_* | PLASMA_* | LANGUAGE | LC_*)
        unset "$name"
        ;;
    esac
done < <(compgen -e)

runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/kestrovel-test-XXXXXX") || exit 1
trap 'rm -rf "$runtime_dir"' EXIT
export XDG_RUNTIME_DIR=$runtime_dir TMPDIR=$runtime_dir LANG=C.UTF-8
env "$@"
