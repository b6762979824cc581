#!/usr/bin/env bash
# Draws the contact sheet of a few scene files with this build's sparvo-play, under ImageMagick's
# stock resource limits (set here too, in case the machine's policy allows more): every file and
# animation frame renders, and the sheet holds one tile for each.
# Usage: gallery.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MAGICK_MEMORY_LIMIT=256MiB MAGICK_MAP_LIMIT=512MiB MAGICK_AREA_LIMIT=128MP \
  MAGICK_WIDTH_LIMIT=16KP MAGICK_HEIGHT_LIMIT=16KP MAGICK_DISK_LIMIT=1GiB

# Two popups with their in and out animations, and a file without animations.
if ! "$source_dir/scripts/gallery" --build "$build" --out "$work/sheet.png" pop_album_story style_room \
  >"$work/out" 2>"$work/err"; then
  echo "gallery: the sheet was not drawn:" >&2
  cat "$work/err" >&2
  exit 1
fi
if [[ -s $work/err ]]; then
  echo "gallery: it reported faults:" >&2
  cat "$work/err" >&2
  exit 1
fi
# Each file as it loads, and each animation at its first and last frame.
expected=$(python3 - "$source_dir/content/assets" <<'PY'
import json, os, sys
count = 0
for folder, _, files in os.walk(sys.argv[1]):
    for name in files:
        path = os.path.join(folder, name)
        if name.endswith(".csb") and ("pop_album_story" in path or "style_room" in path):
            count += 1
            for first, last in json.load(open(path, encoding="utf-8")).get("animations", {}).values():
                count += len({0, last - first})
print(count)
PY
)
if ! grep -qx "gallery: $expected pictures in $work/sheet.png" "$work/out"; then
  echo "gallery: expected $expected pictures, it said: $(cat "$work/out")" >&2
  exit 1
fi
size=$(identify -format '%wx%h' "$work/sheet.png")
columns=$((expected < 16 ? expected : 16))
rows=$(((expected + 15) / 16))
width=${size%x*} height=${size#*x}
if ((width != columns * 252 || height < rows * 437)); then
  echo "gallery: a sheet of $size does not hold $expected tiles of 240x425" >&2
  exit 1
fi
echo "gallery: $expected tiles on a sheet of $size"
