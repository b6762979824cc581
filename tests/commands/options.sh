#!/usr/bin/env bash
# Every program keeps the command-line conventions: --help on standard output with status 0; a bad
# option on standard error with the usage line and status 2.
# Usage: options.sh PROGRAM... [--pending PROGRAM...]
# A pending program is checked and its faults printed, but they fail nothing: it is one that does
# not yet parse its options the shared way.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
pending=0
check() {
  local program=$1 name
  name=$(basename "$program")
  local faults=()
  "$program" --help >"$work/out" 2>"$work/err"
  local status=$?
  ((status == 0)) || faults+=("--help exits $status, not 0")
  grep -qi "^usage: $name" "$work/out" || faults+=("--help prints no usage line on standard output")
  [[ -s $work/err ]] && faults+=("--help writes to standard error: $(head -c 200 "$work/err")")

  "$program" --no-such-option >"$work/out" 2>"$work/err"
  status=$?
  ((status == 2)) || faults+=("a bad option exits $status, not 2")
  grep -qi "^usage: $name" "$work/err" || faults+=("a bad option prints no usage line on standard error")
  [[ -s $work/out ]] && faults+=("a bad option writes to standard output: $(head -c 200 "$work/out")")

  if ((${#faults[@]} == 0)); then
    echo "ok: $name"
    ((pending)) && echo "note: $name keeps the conventions now; it need not be pending any more"
    return
  fi
  for fault in "${faults[@]}"; do
    if ((pending)); then echo "pending: $name: $fault"; else echo "FAIL: $name: $fault"; fi
  done
  ((pending)) || failures=$((failures + 1))
}

for argument in "$@"; do
  if [[ $argument == --pending ]]; then
    pending=1
  else
    check "$argument"
  fi
done
exit $((failures > 0))
