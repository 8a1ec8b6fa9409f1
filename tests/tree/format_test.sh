#!/usr/bin/env bash
# Every C++ file of the tree is laid out as .clang-format says, so a change shows only what it
# changes. Lists the files clang-format would rewrite; `clang-format -i FILE` fixes one.
set -u
root=${1:?usage: format_test.sh SOURCE_DIR}
cd "$root" || exit 2
if ! command -v clang-format >/dev/null; then
  echo "format_test: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
failures=0
while IFS= read -r -d '' file; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file"
    failures=$((failures + 1))
  fi
done < <(find src server tools tests fuzz bench -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
[ "$failures" -eq 0 ] || { echo "$failures files need clang-format -i"; exit 1; }
