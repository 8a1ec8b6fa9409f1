#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each of them in turn:
#   scripts/fuzz.sh [SECONDS] [TARGET...]             # SECONDS per target (default 120)
#   scripts/fuzz.sh --budget MINUTES [TARGET...]      # MINUTES of fuzzing shared by the targets
# No target named: every fuzz/fuzz_*.cpp. A finding does not end the run: the target goes on
# fuzzing for the rest of its time and then the next target runs. Every finding is kept in
# build-fuzz/findings (target name, then libFuzzer's crash-/leak-/timeout-/oom- name); each
# target's whole output is in build-fuzz/logs. A table of the runs ends the output, and the
# script fails when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [SECONDS | --budget MINUTES] [TARGET...]" >&2
  exit 2
}

seconds=120
budget_minutes=
if [ "${1:-}" = --budget ]; then
  [[ "${2:-}" =~ ^[0-9]+$ ]] || usage
  budget_minutes=$2
  shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
for target in "${targets[@]}"; do
  [ -f "fuzz/$target.cpp" ] || { echo "no fuzz target $target (fuzz/$target.cpp)" >&2; usage; }
done

scripts/setup.sh --fuzz
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUELDA_FUZZ=ON -DQUELDA_GUI=OFF -DQUELDA_TESTS=OFF -DQUELDA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# The public corpora (relative to the source tree unless absolute), as for the tests.
corpora=${QUELDA_CORPORA:-../shared/corpora}
[ -d "$corpora" ] || echo "public corpora not found: set QUELDA_CORPORA (looked in $corpora); fuzzing from the project's own seeds only" >&2
findings="$build/findings"
logs="$build/logs"
mkdir -p "$findings" "$logs"

# Undefined behaviour is a finding like a crash, not a line in the log.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# A target that keeps failing at once would only find the same fault again and again.
max_restarts_per_target=10

# The seed folders of a target, one a line.
seed_dirs() {
  local target=$1 dir
  [ -f "fuzz/$target.seeds" ] || return 0
  while read -r dir; do
    case "$dir" in
      "") ;;
      fuzz/*) echo "$dir" ;;
      *) if [ -d "$corpora/$dir" ]; then echo "$corpora/$dir"; fi ;;
    esac
  done <"fuzz/$target.seeds"
}

count_findings() { find "$findings" -maxdepth 1 -type f -name "$1-*" | wc -l; }

# Runs one target for `seconds`, starting again after each finding while time is left; prints
# "runs findings".
fuzz_target() {
  local target=$1 seconds=$2 work="$build/corpus/$1" log="$logs/$1.log"
  local start=$SECONDS before left status restarts=0
  mapfile -t seeds < <(seed_dirs "$target")
  mkdir -p "$work"
  : >"$log"
  before=$(count_findings "$target")
  while true; do
    left=$((seconds - (SECONDS - start)))
    [ "$left" -gt 0 ] || break
    status=0
    "$build/fuzz/$target" "$work" "${seeds[@]}" -max_total_time="$left" -rss_limit_mb=2048 \
      -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/$target-" >>"$log" 2>&1 ||
      status=$?
    # A clean end: its time is spent.
    [ "$status" -ne 0 ] || break
    restarts=$((restarts + 1))
    [ "$restarts" -lt "$max_restarts_per_target" ] || break
  done
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{s += $2} END {print s + 0}')
  echo "$runs $(($(count_findings "$target") - before))"
}

table=()
total_findings=0
remaining_targets=${#targets[@]}
budget_left=$((${budget_minutes:-0} * 60))
for target in "${targets[@]}"; do
  # With a budget, each target gets an even share of what is left, so time a target did not use
  # goes to the ones after it.
  if [ -n "$budget_minutes" ]; then seconds=$((budget_left / remaining_targets)); fi
  echo "== $target for ${seconds}s"
  started=$SECONDS
  read -r runs found < <(fuzz_target "$target" "$seconds")
  took=$((SECONDS - started))
  budget_left=$((budget_left - took))
  [ "$budget_left" -ge 0 ] || budget_left=0
  remaining_targets=$((remaining_targets - 1))
  total_findings=$((total_findings + found))
  grep -E '^(Done [0-9]+ runs|SUMMARY:|==[0-9]+== ?ERROR)' "$logs/$target.log" || true
  table+=("$(printf '%-28s %12s %8s %9s' "$target" "$runs" "$took" "$found")")
done

echo
printf '%-28s %12s %8s %9s\n' target runs seconds findings
printf '%s\n' "${table[@]}"
if [ "$total_findings" -gt 0 ]; then
  echo "$total_findings finding(s) in $findings:"
  ls -1 "$findings"
  exit 1
fi
