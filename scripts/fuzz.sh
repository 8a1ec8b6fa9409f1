#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 120 s each):
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --fuzz
seconds=${1:-120}
shift || true
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUELDA_FUZZ=ON -DQUELDA_GUI=OFF -DQUELDA_TESTS=OFF -DQUELDA_BENCHMARKS=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
# The public corpora (relative to the source tree unless absolute), as for the tests.
corpora=${QUELDA_CORPORA:-../shared/corpora}
[ -d "$corpora" ] || echo "public corpora not found: set QUELDA_CORPORA (looked in $corpora); fuzzing from the project's own seeds only" >&2
for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  mkdir -p "$work"
  seeds=()
  if [ -f "fuzz/$target.seeds" ]; then
    while read -r dir; do
      case "$dir" in
        "") ;;
        fuzz/*) seeds+=("$dir") ;;
        *) [ -d "$corpora/$dir" ] && seeds+=("$corpora/$dir") ;;
      esac
    done < "fuzz/$target.seeds"
  fi
  echo "== $target for ${seconds}s"
  "$build/fuzz/$target" "$work" "${seeds[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 2>&1 | tail -n 12
done
