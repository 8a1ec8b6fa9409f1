#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them (pass a filter to run some).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --bench
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELDA_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
for bench in "$build"/bench/*_bench; do
  echo "== $(basename "$bench")"
  # The canvas, keystroke and printing benchmarks draw with Qt, without a display.
  QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions=${REPETITIONS:-5} --benchmark_report_aggregates_only=true "$@"
done
