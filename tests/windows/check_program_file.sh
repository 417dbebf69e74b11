#!/usr/bin/env bash
# The Windows program file as the shell and the loader see it: a GUI-subsystem program for
# x86-64 that imports only Windows' own DLLs, with the program's icon and a version resource.
#   usage: check_program_file.sh KESTROVEL_EXE PUBLISHER
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/missing_tool.sh
require_tools x86_64-w64-mingw32-objdump wrestool icotool strings
exe=$1
publisher=$2

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q '^Magic[[:space:]]*020b' <<<"$headers" || { echo "not a PE32+ (64-bit) file"; exit 1; }
grep -q 'Subsystem[[:space:]]*00000002' <<<"$headers" ||
    { echo "not a GUI-subsystem program (it would open a console)"; exit 1; }

# Only DLLs that every Windows has; no Qt, C++ runtime or thread library DLL beside it.
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|imm32|winmm|ws2_32|uxtheme|dwmapi|version|bcrypt|msvcrt|setupapi|shlwapi|wtsapi32|netapi32|userenv|mpr|d3d9|dxgi|d3d11|d3d12|dwrite|shcore|authz|crypt32|secur32|ntdll|api-ms-win-[a-z0-9-]+)\.dll$'
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
echo "imports: $(tr '\n' ' ' <<<"$imports")"
foreign=$(grep -Ev "$system_dlls" <<<"$imports" || true)
[ -z "$foreign" ] || { echo "imports DLLs that Windows does not have: $foreign"; exit 1; }
grep -qx bcrypt.dll <<<"$imports" || { echo "does not import bcrypt.dll (BCryptGenRandom)"; exit 1; }

# The icon is assets/kestrovel-program.ico, byte for byte: every size Windows asks a program
# file for, each with an alpha channel (the window's own 32 x 32 at 256 colours, scaled up,
# was blurred at 125 % and above and in large views).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrestool -x --type=group_icon --output="$work/icon.ico" "$exe"
# (wrestool pads what it writes to a whole number of words.)
cmp -n "$(stat -c %s assets/kestrovel-program.ico)" "$work/icon.ico" assets/kestrovel-program.ico ||
    { echo "the program's icon is not assets/kestrovel-program.ico"; exit 1; }
for size in 16 24 32 48 256; do
    icotool -l "$work/icon.ico" | grep -q -- "--width=$size --height=$size --bit-depth=32" ||
        { echo "the icon has no $size x $size image with alpha"; exit 1; }
done

# The version resource names the product and the version of the project, the process as
# Task Manager shows it, and the copyright.
version=$(sed -n 's/^project(Kestrovel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
wrestool -x --raw --type=version "$exe" | strings -el >"$work/version"
for wanted in "ProductName" "Kestrovel" "ProductVersion" "$version"; do
    grep -qx -- "$wanted" "$work/version" || { echo "the version resource lacks $wanted"; exit 1; }
done
grep -A1 -x FileDescription "$work/version" | tail -1 | grep -qx Kestrovel ||
    { echo "FileDescription is not just Kestrovel"; exit 1; }
grep -A1 -x LegalCopyright "$work/version" | tail -1 | grep -q "^Copyright .* $publisher\$" ||
    { echo "LegalCopyright is not a copyright notice of $publisher"; exit 1; }
# The publisher as the installer names it too (the Apps entry's, test_installer.py).
grep -A1 -x CompanyName "$work/version" | tail -1 | grep -qxF -- "$publisher" ||
    { echo "CompanyName is not $publisher"; exit 1; }

# The manifest (resource type 24, id 1): Windows 10 and 11, no elevation, per-monitor DPI
# awareness, the common controls 6.
wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest"
for wanted in '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
    'level="asInvoker"' '>PerMonitorV2</dpiAwareness>' \
    'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'; do
    grep -qF -- "$wanted" "$work/manifest" || { echo "the manifest lacks $wanted"; exit 1; }
done
echo "$exe: GUI subsystem, only Windows' own DLLs, icon, version $version and manifest"
