#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 120 s each):
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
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
corpora=../shared/corpora
for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  mkdir -p "$work"
  seeds=()
  if [ -f "fuzz/$target.seeds" ]; then
    while read -r dir; do
      case "$dir" in
        "") ;;
        fuzz/*) seeds+=("$dir") ;;
        *) seeds+=("$corpora/$dir") ;;
      esac
    done < "fuzz/$target.seeds"
  fi
  echo "== $target for ${seconds}s"
  "$build/fuzz/$target" "$work" "${seeds[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 2>&1 | tail -n 12
done
