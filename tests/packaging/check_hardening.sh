#!/usr/bin/env bash
# Fails unless the binary has each protection the build promises.
# usage: check_hardening.sh BINARY PROMISE...   (pie relro now stack-protector fortify cf-protection)
set -euo pipefail
binary=$1
shift
source "$(dirname "$0")/../missing_tool.sh"
require_tools readelf objdump
has() { # what, command, pattern
    grep -q -- "$3" <<<"$($2 "$binary")" || { echo "no $1"; exit 1; }
}
for promise in "$@"; do
    case $promise in
    pie) has "position-independent executable" "readelf -hW" 'Type:.*DYN' ;;
    relro) has "RELRO segment" "readelf -lW" GNU_RELRO ;;
    now) has "BIND_NOW (full RELRO)" "readelf -dW" 'BIND_NOW\|FLAGS.*NOW' ;;
    stack-protector) has "stack protector" "readelf -sW --dyn-syms" __stack_chk_fail ;;
    fortify) has "fortified libc calls" "readelf -sW --dyn-syms" '__[a-z]*_chk@' ;;
    # Debian's C start-up files carry no IBT note, so the linker leaves it off the binary;
    # what the build can promise is our code's indirect-branch landing pads.
    cf-protection)
        objdump -d --disassemble=main "$binary" | grep -A1 '<main>:' | grep -q endbr64 ||
            { echo "no control-flow protection (no endbr64 at main)"; exit 1; } ;;
    *) echo "unknown promise $promise"; exit 2 ;;
    esac
done
echo "hardened: $*"
