#!/usr/bin/env bash
# Fails when the committed artwork is not what assets/make_artwork.py makes today.
set -euo pipefail
python=$1
assets="$(dirname "$0")/../../assets"
source "$(dirname "$0")/../missing_tool.sh"
"$python" -c 'import PIL' 2>/dev/null || missing_tool "Pillow (python3-pil)"
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT
"$python" "$assets/make_artwork.py" "$made"
for file in background.jpg kestrovel.ico icons/kestrovel-256.png; do
    [ -f "$made/$file" ] || { echo "the script does not make $file"; exit 1; }
done
(cd "$made" && find . -type f | sort) | while read -r file; do
    cmp "$made/$file" "$assets/$file" || { echo "$file differs from what the script makes"; exit 1; }
done
