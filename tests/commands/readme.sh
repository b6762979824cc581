#!/usr/bin/env bash
# Runs every command of the README's ```sh blocks against this build, in order, in one scratch
# folder, so that a README that drifts from the programs fails. "scripts/play" stands for this
# build's sparvo-play and "build/<flavour>/" for this build; the placeholders stand for folders in
# the scratch folder. Every command must exit 0, unless it is skipped or pending below.
# Usage: readme.sh README BUILD_DIR
set -uo pipefail
readme=$1
build=$(cd "$2" && pwd)

# Commands not run, each with the reason; written exactly as the README has them.
declare -A skipped=(
  ["scripts/test    # install what is missing, build under ASan and UBSan, run every test"]="runs this very suite"
  ["scripts/test -R Scheduler                 # a ctest regex over test names"]="runs this very suite"
  ["scripts/setup release && build/release/bench/bench_tick"]="builds another flavour and runs a benchmark"
  ["scripts/tour    # build release, play the tour and write its screens into docs/tour/"]="builds another flavour and rewrites the committed pictures"
  ["scripts/sim-chart"]="three profiles for 90 days with the release build"
  ["build/release/sim/sparvo-sim --check content/balance/targets.json --out sim-check"]="three profiles for 90 days"
  ["build/release/sim/sparvo-sim --fit content/balance/targets.json --vary content/balance/vary.json --jobs 4 --budget 20m --patch proposal.diff"]="a fit of twenty minutes"
  ["parallel --will-cite --jobs 4 < fit/commands.txt"]="200 candidates of 90 days (tests/sim plays a small fan-out)"
  ["build/release/sim/sparvo-sim --fit content/balance/targets.json --vary content/balance/vary.json --collect fit --patch proposal.diff"]="collects the candidates the line before plays"
  ["scripts/fuzz 600                       # every target for ten minutes"]="ten minutes of fuzzing in a clang tree"
  ["scripts/fuzz 60 image scene            # some of them"]="a minute of fuzzing in a clang tree"
  ["build/fuzz/fuzz/fuzz_image build/fuzz/findings/image/crash-…   # replay one finding"]="names a finding of an earlier run"
)
# Commands run whose failure is tolerated: they name options that a branch not merged yet brings.
# Once it is merged, a pending command that passes says so; take it off this list then.
declare -A pending=()
# Placeholders of the README and what stands for them here.
declare -A placeholders=(
  [DIR]=try-data  # the save an earlier command plays into
  [PREFIX]=installed
  [content]="$(cd "$(dirname "$readme")" && pwd)/content"  # the sample's sources, where the README stands
)

commands=()
in_block=0
command=""
terminator=""
while IFS= read -r line; do
  if [[ -n $terminator ]]; then
    command+=$'\n'"$line"
    if [[ $line == "$terminator" ]]; then
      commands+=("$command")
      terminator=""
    fi
  elif ((!in_block)); then
    [[ $line == '```sh' ]] && in_block=1
  elif [[ $line == '```' ]]; then
    in_block=0
  elif [[ -n $line && $line != \#* ]]; then
    command=$line
    if [[ $line =~ \<\<-?\'?([A-Za-z_]+)\'? ]]; then
      terminator=${BASH_REMATCH[1]}
    else
      commands+=("$command")
    fi
  fi
done <"$readme"

# What this build holds in place of the README's words.
for_this_build() {
  local text
  text=$(sed -E "s#(^|[[:space:]])build/(release|debug|asan)([[:space:]/]|$)#\1$build\3#g; s#(^|[[:space:]])scripts/play( |$)#\1$build/runner/sparvo-play\2#g" <<<"$1")
  for word in "${!placeholders[@]}"; do
    text=$(sed -E "s#(^|[[:space:]])$word([[:space:]/]|$)#\1${placeholders[$word]}\2#g" <<<"$text")
  done
  printf '%s\n' "$text"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The headless demo keeps its temporary data folder for the player to look at; here it goes with the scratch folder.
mkdir -p "$work/home" "$work/tmp"
failures=0
declare -A seen=()
for command in "${commands[@]}"; do
  first=${command%%$'\n'*}
  seen[$first]=1
  # Benchmarks take minutes each and print figures, not a verdict.
  if [[ $first =~ ^build/release/bench/bench_[a-z_]+([[:space:]]|$) ]]; then
    echo "skipped: $first (a benchmark run)"
    continue
  fi
  if [[ -v skipped[$first] ]]; then
    echo "skipped: $first (${skipped[$first]})"
    continue
  fi
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/home/data" TMPDIR="$work/tmp" timeout 120 \
    bash -c "$(for_this_build "$command")") >"$work/output" 2>&1
  status=$?
  if ((status == 0)); then
    echo "ok: $first"
    [[ -v pending[$first] ]] && echo "note: this pending command passes now; take it off the pending list"
  elif [[ -v pending[$first] ]]; then
    echo "pending: $first exits $status (${pending[$first]})"
  else
    echo "FAIL: $first exits $status"
    sed 's/^/    /' "$work/output" | tail -20
    failures=$((failures + 1))
  fi
done
# A list entry the README no longer has would hide a command that took its place.
for listed in "${!skipped[@]}" "${!pending[@]}"; do
  if [[ ! -v seen[$listed] ]]; then
    echo "FAIL: listed but not in the README: $listed"
    failures=$((failures + 1))
  fi
done
echo "${#commands[@]} commands, $failures failed"
exit $((failures > 0))
