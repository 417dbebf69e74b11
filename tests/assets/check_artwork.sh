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
for file in background.jpg kestrovel.ico kestrovel-program.ico icons/kestrovel-256.png; do
    [ -f "$made/$file" ] || { echo "the script does not make $file"; exit 1; }
done
# Compared as pictures: each release's Pillow and zlib may write the same pixels in other
# bytes.
(cd "$made" && find . -type f | sort) | "$python" -c '
import sys
from PIL import Image, ImageChops

made, committed = sys.argv[1:]
for name in sys.stdin.read().split():
    with Image.open(made + "/" + name) as ours, Image.open(committed + "/" + name) as theirs:
        sizes = ours.info.get("sizes")  # an icon: each of its sizes
        if sizes != theirs.info.get("sizes"):
            sys.exit("%s has other sizes than the script makes" % name)
        for size in sorted(sizes or [ours.size]):
            if sizes:
                ours.size = theirs.size = size
            same = (ours.format, ours.mode, ours.size) == (theirs.format, theirs.mode, theirs.size)
            if not same or ImageChops.difference(ours.convert("RGBA"),
                                                 theirs.convert("RGBA")).getbbox():
                sys.exit("%s differs from what the script makes" % name)
' "$made" "$assets"
