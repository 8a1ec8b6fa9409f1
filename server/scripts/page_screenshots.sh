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
work=$(mktemp -d /tmp/quelda-shots.XXXXXX)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
root="http://127.0.0.1:${port}/"
"$build/server/quelda-server" --listen "127.0.0.1:$port" --root "$root" --data "$work/data" \
  --hash-ops 1 --hash-mem 8192 > "$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do curl -s -o /dev/null "$root?page=1409" && break; sleep 0.1; done
"$here/deploy_demo.sh" "$root" "$build" "$work/demo" > /dev/null
# The demonstration card stands in for the gallery's designs; one has no preview.
mkdir -p "$work/data/templates"
for design in Blue_Waves Evening_Sky; do
  cp "$work/demo/card.info" "$work/data/templates/$design.at"
done
cp "$work/demo/card.gif" "$work/data/templates/Blue_Waves.gif"
id=$(cat "$work/demo/id") user=$(cat "$work/demo/name")
curl -sS -o /dev/null --data-binary "@$work/demo/card.gif" "${root}?tpimage=${user}&id=${id}"
curl -sS -o /dev/null --data-binary "@$work/demo/card.info" "${root}?tpinfo=${user}&id=${id}"

pw=${PLAYWRIGHT_DIR:-/tmp/quelda-playwright}
if [ ! -d "$pw/node_modules/playwright-core" ]; then
  mkdir -p "$pw" && (cd "$pw" && npm install --silent --no-audit --no-fund playwright-core@1 > /dev/null)
fi
NODE_PATH="$pw/node_modules" timeout 180 node "$here/page_screenshots.js" "$out" "$work/profile" \
  "info=${root}?info=DEMO" "gallery=${root}?page=1200" "templateinfo=${root}?templateinfo=DEMO" \
  "notfound=${root}?info=NOBODY"
