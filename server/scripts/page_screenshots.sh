#!/bin/bash
# Deploys the demonstration card and two gallery designs to a fresh server and takes screenshots
# of the personal page, the gallery and the private design page at 390 and 1280 pixels wide, light
# and dark, into docs/screenshots.
# usage: page_screenshots.sh [BUILD_DIR] [OUT_DIR]   (needs chromium, node, npm: setup.sh --bench)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
out=${2:-$here/../../docs/screenshots}
mkdir -p "$out"
source "$here/demo_pages.sh"

pw=${PLAYWRIGHT_DIR:-/tmp/quelda-playwright}
if [ ! -d "$pw/node_modules/playwright-core" ]; then
  mkdir -p "$pw" && (cd "$pw" && npm install --silent --no-audit --no-fund playwright-core@1 > /dev/null)
fi
NODE_PATH="$pw/node_modules" timeout 180 node "$here/page_screenshots.js" "$out" "$work/profile" \
  "info=${root}?info=DEMO" "gallery=${root}?page=1200" "templateinfo=${root}?templateinfo=DEMO" \
  "notfound=${root}?info=NOBODY"
