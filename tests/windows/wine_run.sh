#!/usr/bin/env bash
# Runs a Windows test program under Wine, in a prefix of the build's own (made on first use),
# with no display: the tests are console programs.
#   usage: wine_run.sh PREFIX PROGRAM [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/../missing_tool.sh"
require_tools wine
prefix=$1
shift
mkdir -p "$prefix"
# No Mono or Gecko installers, no menu entries, and none of Wine's own chatter; no TMPDIR
# (WINE_ENV_UNSET in harness/wine.py says why).
exec env -u DISPLAY -u WAYLAND_DISPLAY -u TMPDIR WINEPREFIX="$prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" wine "$@"
