#!/usr/bin/env bash
# The built-in gallery in server/gallery is what quelda-gallery-designs makes: the same template
# bytes for every design, and a preview of the same size (the pixels of the text depend on the
# fonts of the machine, so they are not compared).
set -u
tool=$1
gallery=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # name, expected, actual
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "  expected: $2"; echo "  actual:   $3"; failures=$((failures + 1)); fi
}
"$tool" "$work" 2>/dev/null
check "designs made" 0 "$?"
check "the same designs" "$(cd "$gallery" && ls)" "$(cd "$work" && ls)"
for design in "$work"/*.at; do
  name=$(basename "$design" .at)
  cmp -s "$design" "$gallery/$name.at"; check "$name.at made again byte for byte" 0 "$?"
  check "$name.gif preview size" "$(identify -format '%m %wx%h' "$work/$name.gif")" \
    "$(identify -format '%m %wx%h' "$gallery/$name.gif")"
done
[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
