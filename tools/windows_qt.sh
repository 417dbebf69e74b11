#!/usr/bin/env bash
# Builds a small static Qt for 64-bit Windows from Debian's own qt6-base source package, the
# version the Linux build uses, and prints its prefix. The result is kept in a build cache
# under the user's cache folder, keyed by the version and these options, so that the next
# build takes seconds; a missing or unfinished one is built anew. OpenGL stays in: Qt 6.4's
# windows platform plugin does not build without it (it then loads opengl32 only when a
# window asks for OpenGL, which this program's never do).
#   usage: tools/windows_qt.sh
set -euo pipefail
toolchain=$(cd "$(dirname "$0")/.." && pwd)/packaging/windows/mingw-w64.cmake

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
options=(
    -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_jpeg=ON -DFEATURE_ico=ON
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF -DFEATURE_gif=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_sql_sqlite=OFF -DFEATURE_system_sqlite=OFF
)
# Only what the program uses: Core, Gui and Widgets with the Windows platform and the Windows
# styles; every widget, dialog, format and service of Qt's that it never shows stays out, and
# everything is built for size, each function in a section of its own, so that the program's
# link keeps only what it calls. What stays in though unused, the Windows styles' own sources
# name (input dialog, tool bar, dock, item views; in 6.8 tab widget, graphics view and
# effects, style sheets). Stack-clash protection (6.8) stays out: Windows probes every large
# stack frame itself. A feature that a version does not have is one it leaves out anyway.
sections="-ffunction-sections -fdata-sections"
options+=(-DFEATURE_optimize_size=ON "-DCMAKE_C_FLAGS=$sections" "-DCMAKE_CXX_FLAGS=$sections")
for feature in pdf movie textmarkdownreader textmarkdownwriter textodfwriter freetype \
    mimetype sessionmanager permissions sharedmemory systemsemaphore process imageformat_ppm \
    imageformat_xbm style_fusion calendarwidget datetimeedit dial fontcombobox fontdialog \
    colordialog filedialog progressdialog errormessage wizard mdiarea treewidget listwidget \
    tablewidget columnview undoview lcdnumber keysequenceedit toolbox statusbar sizegrip \
    splashscreen textbrowser syntaxhighlighter systemtrayicon datawidgetmapper fscompleter \
    scroller stack_clash_protection; do
    options+=("-DFEATURE_$feature=OFF")
done
key=$(printf '%s\n' "$version" "${options[@]}" "$(sha256sum <"$toolchain")" | sha256sum | cut -c1-16)
prefix=${XDG_CACHE_HOME:-$HOME/.cache}/kestrovel/qt-${version}-mingw-w64-static-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Debian's source package, through a source list of our own: the machine's apt
# configuration and its package lists stay as they are.
mkdir -p "$work/apt/lists/partial" "$work/apt/parts"
for list in /etc/apt/sources.list.d/*.sources; do
    [ -e "$list" ] && sed 's/^Types: deb$/Types: deb-src/' "$list" >"$work/apt/parts/$(basename "$list")"
done
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/apt/sources.list"
else
    : >"$work/apt/sources.list"
fi
apt_options=(-o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/parts" -o "Dir::State::Lists=$work/apt/lists"
    -o "Debug::NoLocking=1")
apt-get "${apt_options[@]}" update -q >&2
(cd "$work" && apt-get "${apt_options[@]}" source -q "qt6-base=$version" >&2)
source_dir=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)

rm -rf "$prefix"
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >&2
cmake --build "$work/build" >&2
cmake --install "$work/build" >&2
touch "$prefix/.complete"
echo "$prefix"
