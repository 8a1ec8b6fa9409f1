#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${QUELDA_BUILD_DIR:-build}
# ccache keeps compiled files between builds and between clones: paths are taken relative to
# this folder, so a fresh clone reuses what an earlier one compiled.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
