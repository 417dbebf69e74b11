#!/usr/bin/env bash
# Runs a command (./build.sh test, say) in a fresh copy of this checkout inside a Debian 13
# root made from Debian's archive, as root, so that one machine tries both releases:
#   tools/debian13.sh ./build.sh test
# The root is kept in the user's cache folder, keyed by this script, and brought up to date
# at each run; the copy of the checkout is made anew (its tracked files and those git does
# not ignore, with the history). The root's mounts live in a mount namespace of their own
# and go with it, so nothing of the machine is changed.
set -euo pipefail
[ $# -gt 0 ] || {
    echo "usage: $0 COMMAND [ARGUMENT...]" >&2
    exit 2
}
[ "$(id -u)" -eq 0 ] || {
    echo "$0: making and entering a Debian root needs root" >&2
    exit 2
}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
suite=trixie
mirror=http://deb.debian.org/debian
make_root() { # dir
    command -v debootstrap >/dev/null || {
        echo "Installing: debootstrap"
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
    }
    debootstrap --variant=minbase "$suite" "$1" "$mirror"
    cat >"$1/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF
    # Services that a package's installation would start stay down in the root.
    printf '#!/bin/sh\nexit 101\n' >"$1/usr/sbin/policy-rc.d"
    chmod +x "$1/usr/sbin/policy-rc.d"
}

# The root is made again when the way it is made changes.
key=$(printf '%s\n' "$suite" "$mirror" "$(declare -f make_root)" | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kestrovel
root=$cache/debian-$suite-$key
if [ ! -f "$root/.complete" ]; then
    rm -rf "$cache"/debian-$suite-*
    mkdir -p "$cache"
    make_root "$root"
    touch "$root/.complete"
fi

rm -rf "$root/work/kestrovel"
mkdir -p "$root/work/kestrovel"
(cd "$source_dir" && git ls-files -z -co --exclude-standard && printf '.git\0') |
    tar -C "$source_dir" --null -T - -cf - | tar -C "$root/work/kestrovel" -xf -
cp /etc/resolv.conf "$root/etc/resolv.conf"

# In the namespace: the kernel's file systems, fresh /tmp, /run and /dev/shm, then the command.
exec unshare --mount --propagation private -- /bin/bash -euo pipefail -c '
root=$1
shift
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
for dir in tmp run dev/shm; do mount -t tmpfs tmpfs "$root/$dir"; done
chmod 1777 "$root/tmp" "$root/dev/shm"
exec chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" /bin/bash -euo pipefail -c "
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q && apt-get upgrade -y -q && apt-get install -y -q git
        cd /work/kestrovel && exec \"\$@\"" bash "$@"
' bash "$root" "$@"
