#!/bin/bash
# kill -9 during a stream of card uploads: after a restart, the card served must be the last one
# whose upload was answered with success (or a later one whose answer was lost with the process).
# Exits 1 when it is not, or when the kill did not fall within the uploads.
# usage: crash_test.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-server}
work=$(mktemp -d /tmp/quelda-crash.XXXXXX)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
root="http://127.0.0.1:$port/"
start() {
  "$build/server/quelda-server" --listen "127.0.0.1:$port" --root "$root" --data "$work/data" \
    --hash-ops 1 --hash-mem 8192 >> "$work/server.log" 2>&1 &
  server=$!
  for _ in $(seq 50); do curl -s -o /dev/null "$root?page=1409" && break; sleep 0.1; done
}
start
trap 'kill $server 2>/dev/null || true' EXIT
"$here/deploy_demo.sh" "$root" "$build" "$work/demo" > /dev/null
id=$(cat "$work/demo/id")
# Each stamp ends in random bits, so every card file is different and recognisable.
for w in $(seq 200 4 320); do
  "$build/server/quelda-server-demo" "$work/c$w" demo secret77 127.0.0.1 > /dev/null
done
answered=()
( sleep 0.3; kill -9 $server ) &
for w in $(seq 200 4 320); do
  got=$(curl -s -m 2 -H 'Content-Type: application/x-www-form-urlencoded' --data-binary "@$work/c$w/card.gif" \
        "${root}?gifimage=DEMO&id=$id" || true)
  case "$got" in *"<body>DEMO"*) answered+=("$w");; esac
done
wait
start
served=$(curl -s "${root}?bizcard=DEMO" | sha256sum | cut -c1-16)
echo "uploads answered with success: ${#answered[@]} of $(seq 200 4 320 | wc -l)"
if [ ${#answered[@]} -eq 0 ]; then
  echo "FAIL: no upload was answered before the kill, so nothing was shown"
  exit 1
fi
last=${answered[-1]}
echo "last upload answered: $last"
if [ "$last" = 320 ]; then
  echo "FAIL: the kill came after the last upload, so nothing was shown"
  exit 1
fi
served_upload=
for w in $(seq 200 4 320); do
  if [ "$(sha256sum < "$work/c$w/card.gif" | cut -c1-16)" = "$served" ]; then served_upload=$w; fi
done
if [ -z "$served_upload" ]; then
  echo "FAIL: the card served after the restart is none of the uploads"
  exit 1
fi
echo "served after restart: $served_upload"
# The uploads went one after another: a later one may have been stored with its answer lost.
if [ "$served_upload" -lt "$last" ]; then
  echo "FAIL: an upload that was answered with success was lost"
  exit 1
fi
echo "PASS: nothing confirmed was lost"
