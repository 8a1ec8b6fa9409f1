#!/usr/bin/env bash
# Dependencies between the libraries point one way. A file of src/ may include headers of its
# own library and of the layers below it, never of a layer above or of a sibling; the plain
# layers include no Qt header at all (their Qt parts live in a qt/ sub-folder).
set -u
src=${1:?usage: layering_test.sh SOURCE_DIR}/src

declare -A layer=(
  [base]=0 [platform_base]=1 [imaging]=2 [codecs]=3 [metafile]=4 [document]=4 [text]=5
  [controllers]=6 [mailsetup]=6 [platform]=6 [panels]=7 [editor]=8 [online]=8 [print]=8 [shell]=9
)
# The plain part of platform (no Qt) sits just above base.
plain_platform='^(file_io|manual_timers|paths|processes|registry|registry_file|scripted_web_browser|timers|web_browser)$'
qt_free="base imaging codecs metafile document text controllers mailsetup print"
failures=0

# The library a header or source belongs to: its top folder, or platform_base for the plain part.
library_of() {
  local folder=$1 name=$2
  if [ "$folder" = platform ] && [[ "$name" =~ $plain_platform ]]; then echo platform_base; else echo "$folder"; fi
}

for folder in "${!layer[@]}"; do
  [ -d "$src/$folder" ] || continue
  while IFS= read -r file; do
    own=$(library_of "$folder" "$(basename "${file%.*}")")
    while IFS= read -r include; do
      path=$(sed -E 's#^[^"]*"([^"]+)".*#\1#' <<<"$include")
      target_folder=${path%%/*}
      [ -n "${layer[$target_folder]+x}" ] || continue
      name=$(basename "${path%.h}")
      target=$(library_of "$target_folder" "$name")
      [ "$target" = "$own" ] && continue
      if [ "${layer[$target]}" -ge "${layer[$own]}" ]; then
        echo "${file#$src/} ($own) includes $path ($target): not a lower layer"
        failures=$((failures + 1))
      fi
    done < <(grep -E '^#include "[a-z_]+/' "$file")
  done < <(find "$src/$folder" -name '*.h' -o -name '*.cpp')
done

for folder in $qt_free; do
  while IFS= read -r file; do
    echo "${file#$src/}: Qt header in a plain layer"
    failures=$((failures + 1))
  done < <(grep -lE '^#include <Q' -r "$src/$folder" --include='*.h' --include='*.cpp' | grep -v '/qt/')
done

if [ "$failures" -ne 0 ]; then
  echo "layering: $failures include(s) against the order"
  exit 1
fi
echo "layering: every include points down"
