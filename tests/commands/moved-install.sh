#!/usr/bin/env bash
# An install plays on its own once moved: sparvo-play finds its settings, content, assets and font
# beside itself, and the content server it starts, with nothing from the build or source tree.
# Usage: moved-install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix=$work/moved
status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SPARVO_SETTINGS HOME="$work/home" "$prefix/bin/sparvo-play" --headless \
  --data "$work/data" --log "$work/engine.log" >"$work/out" 2>&1) || status=$?

failed=0
expect() {
  if ! grep -qF -- "$2" "$3"; then
    echo "FAIL: $1 (no \"$2\" in $(basename "$3"))"
    failed=1
  fi
}
((status == 0)) || { echo "FAIL: sparvo-play exits $status"; failed=1; }
expect "the embedded server serves the installed content" "serving $prefix/share/sparvo/content" "$work/out"
expect "the demo boots through to the room" "scene reached: main; errors logged: 0;" "$work/out"
if [[ -d $prefix/share/sparvo/fonts ]]; then
  expect "texts are drawn in the bundled font" "texts in $prefix/share/sparvo/fonts/" "$work/engine.log"
fi
if ((failed)); then
  echo "--- sparvo-play's output"
  cat "$work/out"
  exit 1
fi
echo "ok: the moved install at $prefix plays"
