#!/usr/bin/env bash
# Every C++ file of the tree is laid out as .clang-format says, so a change shows only what it
# changes. One clang-format run checks them all and lists the files it would rewrite;
# `clang-format -i FILE` fixes one.
set -u
root=${1:?usage: format_test.sh SOURCE_DIR}
cd "$root" || exit 2
if ! command -v clang-format >/dev/null; then
  echo "format_test: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
mapfile -d '' files < <(find src server tools tests fuzz bench -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "format_test: no C++ files under $root"; exit 1; }
report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
  unformatted=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: error: code should be clang-formatted' <<<"$report" |
                cut -d: -f1 | sort -u)
  if [ -z "$unformatted" ]; then
    echo "$report"  # clang-format failed for another reason: show what it said
  else
    sed 's/^/not formatted: /' <<<"$unformatted"
    echo "$(wc -l <<<"$unformatted") files need clang-format -i"
  fi
  exit 1
fi
echo "formatting: ${#files[@]} files as .clang-format says"
