#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get as a user would, starts the installed
# program in a real X server, and removes the package again. Needs root.
set -euo pipefail
build=$1
python=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
    echo "installing a package needs root: skipped"
    exit 77
fi
cd "$build"
rm -f kestrovel_*.deb
cpack -G DEB >/dev/null
deb=$(ls "$build"/kestrovel_*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/kestrovel ./usr/share/applications/org.kestrovel.Kestrovel.desktop \
    ./usr/share/metainfo/org.kestrovel.Kestrovel.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/org.kestrovel.Kestrovel.png; do
    grep -q " $path\$" <<<"$contents" || { echo "the package lacks $path"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "shlibdeps found no Qt"; exit 1; }

trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -q kestrovel >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >/dev/null
PYTHONPATH="$source_dir/tools" "$python" "$source_dir/tests/desktop/check_starts.py" /usr/bin/kestrovel
