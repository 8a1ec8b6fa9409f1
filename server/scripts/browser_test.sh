#!/bin/bash
# Loads the personal page of a deployed card in headless Chromium, hovers the e-mail area,
# checks that the highlight picture shows, and saves a screenshot.
# usage: browser_test.sh [BUILD_DIR] [SCREENSHOT]   (needs chromium, node, npm)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-server}
shot=${2:-/tmp/quelda-info-hover.png}
work=$(mktemp -d /tmp/quelda-browser.XXXXXX)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
root="http://127.0.0.1:${port}/"
"$build/server/quelda-server" --listen "127.0.0.1:$port" --root "$root" --data "$work/data" \
  --hash-ops 1 --hash-mem 8192 > "$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do curl -s -o /dev/null "$root?page=1409" && break; sleep 0.1; done
"$here/deploy_demo.sh" "$root" "$build" "$work/demo"

pw=${PLAYWRIGHT_DIR:-/tmp/quelda-playwright}
if [ ! -d "$pw/node_modules/playwright-core" ]; then
  mkdir -p "$pw" && (cd "$pw" && npm install --silent --no-audit --no-fund playwright-core@1 > /dev/null)
fi
NODE_PATH="$pw/node_modules" timeout 120 node "$here/browser_test.js" "${root}?info=DEMO" "$shot" "$work/profile"
