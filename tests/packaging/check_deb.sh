#!/usr/bin/env bash
# Builds the Debian package and checks it as a packager would, without touching the system:
# its contents and fields, lintian, that apt could install it (a simulation), and the
# program unpacked into a temporary root, started in a real X server and closed.
# usage: check_deb.sh BUILD_DIR PYTHON
set -euo pipefail
build=$1
python=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tests/missing_tool.sh"
require_tools cpack dpkg-deb dpkg-shlibdeps lintian apt-get

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/kestrovel_*.deb)

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/kestrovel ./usr/share/applications/org.kestrovel.Kestrovel.desktop \
    ./usr/share/metainfo/org.kestrovel.Kestrovel.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/org.kestrovel.Kestrovel.png \
    ./usr/share/man/man1/kestrovel.1.gz ./usr/share/doc/kestrovel/copyright \
    ./usr/share/doc/kestrovel/changelog.gz; do
    grep -q " $path\$" <<<"$contents" || { echo "the package lacks $path"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "shlibdeps found no Qt"; exit 1; }
# Built on Qt's public symbols alone, so that any later Qt 6 satisfies it.
if dpkg-deb -f "$deb" Depends | grep -Eq 'qt6-base-abi|\(= '; then
    echo "the package depends on one exact Qt: $(dpkg-deb -f "$deb" Depends)"
    exit 1
fi

lintian --fail-on error,warning --tag-display-limit 0 "$deb"

apt-get --simulate -q install "$deb" >"$work/simulation" ||
    { cat "$work/simulation"; echo "apt cannot resolve the package's dependencies"; exit 1; }
grep -q '^Inst kestrovel ' "$work/simulation" || { cat "$work/simulation"; exit 1; }

dpkg-deb -x "$deb" "$work/root"
# The unpacked program shows its window, and closing it ends the program normally.
PYTHONDONTWRITEBYTECODE=1 KESTROVEL_BINARY="$work/root/usr/bin/kestrovel" "$python" -m pytest \
    -c "$source_dir/tests/pytest.ini" "$source_dir/tests/desktop/test_launch.py" --desktop openbox \
    -k test_closing_it_through_the_manager_ends_it_normally
