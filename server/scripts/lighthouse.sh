#!/bin/bash
# Lighthouse scores of the personal page and the gallery (mobile and desktop): performance,
# accessibility and best practices must each reach 95.
# usage: lighthouse.sh [BUILD_DIR]   (needs chromium, node, npm: setup.sh --bench)
# Lighthouse 12.2.3 is pinned: the 13 line wants a newer Node than Debian's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
source "$here/demo_pages.sh"

lh=${LIGHTHOUSE_DIR:-/tmp/quelda-lighthouse}
if [ ! -x "$lh/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$lh" && (cd "$lh" && npm install --silent --no-audit --no-fund -E lighthouse@12.2.3 > /dev/null)
fi
export CHROME_PATH=${CHROME_PATH:-/usr/bin/chromium}
failed=0
for page in "info=${root}?info=DEMO" "gallery=${root}?page=1200"; do
  name=${page%%=*} url=${page#*=}
  for preset in mobile desktop; do
    report="$work/$name-$preset.json"
    extra=()
    [ "$preset" = desktop ] && extra=(--preset=desktop)
    timeout 180 "$lh/node_modules/.bin/lighthouse" "$url" "${extra[@]}" --quiet \
      --only-categories=performance,accessibility,best-practices --output=json \
      --output-path="$report" --chrome-flags="--headless=new --no-sandbox --disable-gpu"
    scores=$(jq -r '[.categories[] | "\(.id) \(.score * 100 | round)"] | join(", ")' "$report")
    echo "$name ($preset): $scores"
    low=$(jq -r '[.categories[] | select(.score < 0.95) | .id] | join(" ")' "$report")
    if [ -n "$low" ]; then
      failed=1
      jq -r '.audits[] | select(.score != null and .score < 1 and .scoreDisplayMode == "binary") |
             "  \(.id): \(.title)"' "$report"
    fi
  done
done
exit $failed
