#!/usr/bin/env bash
# Sets up a Debian 12 or 13 machine for Kestrovel, builds it, and runs the program, its tests or
# its benchmarks, installs it, or builds it for Windows:
#   ./build.sh run | test | bench | install | windows
set -euo pipefail
cd "$(dirname "$0")"

# Time stamps in what the build makes come from the last commit, not from the clock.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH

build_packages=(cmake ninja-build g++ qt6-base-dev qt6-base-private-dev libjpeg-dev libxcb1-dev libwayland-dev
    wayland-protocols fonts-urw-base35 fonts-dejavu-core fonts-texgyre python3-fonttools)
test_packages=(libgtest-dev python3 python3-pil clang-format pyflakes3 valgrind dpkg-dev lintian
    desktop-file-utils appstream dbus dbus-x11 python3-pyatspi at-spi2-core git
    python3-pytest python3-xlib python3-psutil python3-gi gir1.2-glib-2.0
    orca speech-dispatcher speech-dispatcher-espeak-ng
    xvfb xauth openbox metacity xfwm4 mutter gnome-shell xwayland kwin-x11 kwin-wayland weston sway
    kwin-style-breeze
    qt6-wayland
    xdotool xclip x11-utils)
windows_packages=(g++-mingw-w64-x86-64-posix dpkg-dev xz-utils wixl python3 python3-olefile)
windows_test_packages=(wine wine64 icoutils msitools)
bench_packages=(libbenchmark-dev python3 python3-xlib python3-psutil python3-gi gir1.2-glib-2.0
    dbus at-spi2-core xvfb openbox xdotool xclip x11-utils valgrind)

# What one release has that the other lacks, or needs that the other does not: Plasma 6's
# shortcuts daemon (Plasma 5's ran within its bus), and the tool that scales its nested
# output (Plasma 5's KWin takes a scale on its command line).
release=$(. /etc/os-release && echo "${VERSION_ID:-unknown}")
if [ "$release" != 12 ]; then
    [ "$release" = 13 ] ||
        echo "Debian $release: built as on Debian 13, the newest release this was tried on" >&2
    test_packages+=(kglobalacceld libkscreen-bin)
fi

install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing for Debian $release: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}

configure_and_build() { # dir, cmake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DKESTROVEL_WERROR=ON "$@"
    cmake --build "$dir"
}

build_package() { # dir
    configure_and_build "$1" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    (cd "$1" && rm -f kestrovel_*.deb && cpack -G DEB >/dev/null)
}

# The program for 64-bit Windows, with Debian's mingw-w64 and a static Qt built from Debian's
# own source package (tools/windows_qt.sh, cached). Extra options go to CMake.
build_windows() { # dir, cmake options...
    local dir=$1 qt
    shift
    qt=$(tools/windows_qt.sh)
    # CMake keeps the Qt it found first: a build made against another Qt is configured anew.
    grep -qsxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" "$dir/CMakeCache.txt" || rm -f "$dir/CMakeCache.txt"
    # The JPEG library is the libjpeg-turbo that Qt builds for its own JPEG reader and
    # installs, with its headers, beside itself.
    cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=packaging/windows/mingw-w64.cmake \
        -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr -DCMAKE_BUILD_TYPE=Release \
        -DJPEG_INCLUDE_DIR="$qt/include/QtJpeg" -DJPEG_LIBRARY="$qt/lib/libQt6BundledLibjpeg.a" \
        -DKESTROVEL_WERROR=ON "$@"
    cmake --build "$dir"
}

# Two clean clones of the last commit, built in different folders, must give the same
# binary and the same package, byte for byte.
check_reproducible() {
    local work
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    for clone in first second; do
        git clone -q . "$work/$clone"
        (cd "$work/$clone" && build_package build >/dev/null)
    done
    cmp "$work"/{first,second}/build/app/kestrovel
    cmp "$work"/first/build/kestrovel_*.deb "$work"/second/build/kestrovel_*.deb
    echo "reproducible: two clean clones built the same binary and the same package"
}

run_tests() { # dir
    ctest --test-dir "$1" --output-on-failure -j "$(nproc)"
}

case "${1:-}" in
run)
    install_missing "${build_packages[@]}"
    configure_and_build build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    exec build/app/kestrovel
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" \
        "${windows_test_packages[@]}"
    # The Windows build and its Qt-free tests, which the Linux suite runs under Wine.
    build_windows build-windows-test -DKESTROVEL_REQUIRE_ALL_TESTS=ON \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$PWD/tests/windows/wine_run.sh;$PWD/build-windows-test/wine"
    configure_and_build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVEL_REQUIRE_ALL_TESTS=ON \
        -DKESTROVEL_WINDOWS_BUILD="$PWD/build-windows-test"
    run_tests build-test
    configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKESTROVEL_SANITIZE=ON \
        -DKESTROVEL_REQUIRE_ALL_TESTS=ON
    run_tests build-sanitize
    check_reproducible
    ;;
bench)
    install_missing "${build_packages[@]}" "${bench_packages[@]}" "${windows_packages[@]}" \
        "${windows_test_packages[@]}"
    configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DKESTROVEL_BENCHMARKS=ON
    # Repeated and interleaved, so that a slow spell of a shared machine falls on both sides
    # of a ratio alike.
    build-bench/bench/roll_dice_bench --benchmark_repetitions=9 \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
    build-bench/bench/roll_click_bench
    # The start-up benchmarks run apart from the caller's desktop session, as the tests do.
    tests/isolated.sh PYTHONPATH=tests /usr/bin/python3 bench/startup_bench.py \
        build-bench/bench/kestrovel_first_frame \
        build-bench/bench/bare_window_first_frame build-bench/app/kestrovel 15
    build_windows build-windows-bench -DBUILD_TESTING=OFF -DKESTROVEL_BENCHMARKS=ON
    tests/windows/make_wine_prefix.sh "$PWD/build-windows-bench/wine-prefix"
    tests/isolated.sh PYTHONPATH=tests KESTROVEL_WINE_PREFIX="$PWD/build-windows-bench/wine-prefix" \
        /usr/bin/python3 bench/wine_startup_bench.py \
        build-windows-bench/app/kestrovel.exe build-windows-bench/bench/kestrovel_first_frame.exe \
        build-windows-bench/bench/bare_window_first_frame.exe 15
    ;;
windows)
    install_missing "${build_packages[@]}" "${windows_packages[@]}"
    # An earlier version's installer is not left beside this one's.
    rm -f build-windows/app/kestrovel-*.msi
    build_windows build-windows -DBUILD_TESTING=OFF
    echo "kestrovel.exe: $PWD/build-windows/app/kestrovel.exe"
    echo "installer: $(ls "$PWD"/build-windows/app/kestrovel-*.msi)"
    ;;
install)
    install_missing "${build_packages[@]}" dpkg-dev
    build_package build
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "$PWD"/build/kestrovel_*.deb
    ;;
*)
    echo "usage: $0 run | test | bench | install | windows" >&2
    exit 2
    ;;
esac
