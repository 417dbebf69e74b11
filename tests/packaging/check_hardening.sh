#!/usr/bin/env bash
# Fails unless the binary is a PIE with full RELRO, stack protection and fortified calls.
set -euo pipefail
binary=$1
readelf -hW "$binary" | grep -q 'Type:.*DYN' || { echo "not position-independent"; exit 1; }
readelf -lW "$binary" | grep -q GNU_RELRO || { echo "no RELRO segment"; exit 1; }
readelf -dW "$binary" | grep -q 'BIND_NOW\|FLAGS.*NOW' || { echo "RELRO is not full (no BIND_NOW)"; exit 1; }
symbols=$(readelf -sW --dyn-syms "$binary")
grep -q __stack_chk_fail <<<"$symbols" || { echo "no stack protector"; exit 1; }
grep -q '__[a-z]*_chk@' <<<"$symbols" || { echo "no fortified libc calls"; exit 1; }
echo "hardened: PIE, full RELRO, stack protector, _FORTIFY_SOURCE"
