#!/usr/bin/env bash
# Plays the README's tour with this build's programs and compares every screen, pixel by pixel,
# with the committed picture in docs/tour/. A screen that differs, appears or goes missing fails;
# the committed picture, the new one and a picture of their difference go into
# BUILD_DIR/artifacts/tour/. A deliberate change of the look commits what scripts/tour writes.
# Usage: tour.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
committed=$source_dir/docs/tour
artifacts=$build/artifacts/tour
compare=$(command -v compare-im6.q16 || command -v compare)
convert=$(command -v convert-im6.q16 || command -v convert)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$artifacts"

if ! "$source_dir/scripts/tour" --build "$build" --out "$work/tour" >"$work/tour.log" 2>&1; then
  echo "tour: the tour did not play:" >&2
  tail -30 "$work/tour.log" >&2
  exit 1
fi

failures=0
keep() { # NAME EXPECTED ACTUAL: saves both and their difference as artefacts
  local name=${1%.png}
  mkdir -p "$artifacts"
  [[ -f $2 ]] && cp "$2" "$artifacts/$name-committed.png"
  [[ -f $3 ]] && cp "$3" "$artifacts/$name-played.png"
  if [[ -f $2 && -f $3 ]]; then
    # Pictures of different sizes are compared on the larger canvas, so the difference shows too.
    local size
    size=$("$convert" "$2" "$3" -format '%[fx:max(u.w,v.w)]x%[fx:max(u.h,v.h)]\n' info: | head -1)
    "$convert" "$2" -background none -extent "$size" "$work/a.png"
    "$convert" "$3" -background none -extent "$size" "$work/b.png"
    "$compare" "$work/a.png" "$work/b.png" "$artifacts/$name-difference.png" 2>/dev/null
  fi
  failures=$((failures + 1))
}

for expected in "$committed"/*.png; do
  name=$(basename "$expected")
  actual=$work/tour/$name
  if [[ ! -f $actual ]]; then
    echo "tour: $name is committed but the tour no longer shows it" >&2
    keep "$name" "$expected" ""
    continue
  fi
  differing=$("$compare" -metric AE "$expected" "$actual" null: 2>&1)
  if [[ $differing != 0 ]]; then
    echo "tour: $name differs from the committed picture (${differing} pixels)" >&2
    keep "$name" "$expected" "$actual"
  fi
done
for actual in "$work/tour"/*.png; do
  name=$(basename "$actual")
  if [[ ! -f $committed/$name ]]; then
    echo "tour: the tour shows $name, which is not committed" >&2
    keep "$name" "" "$actual"
  fi
done

if ((failures)); then
  echo "tour: $failures screens differ; the pictures are in ${artifacts}. If the change is deliberate," \
    "run scripts/tour and commit docs/tour/ with it." >&2
  exit 1
fi
echo "tour: $(find "$work/tour" -name '*.png' | wc -l) screens match docs/tour/"
