#!/usr/bin/env bash
# Makes afresh the Wine prefix that the Wine tests copy, once for all of them: wineboot takes
# seconds of every core, and three at once beside the desktop tests took minutes.
#   usage: make_wine_prefix.sh PREFIX
set -euo pipefail
here=$(dirname "$0")
source "$here/../missing_tool.sh"
require_tools wine wineserver
rm -rf "$1"
"$here/wine_run.sh" "$1" wineboot --init
env -u TMPDIR WINEPREFIX="$1" wineserver --wait
