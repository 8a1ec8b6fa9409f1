#!/bin/bash
# Mixed load on loopback: 20 account owners re-deploy their cards in a loop (stamped picture,
# description, highlight picture) while 200 mail readers fetch "?bizcard=" for random accounts.
# Every fetched card must be a GIF of the card's size with status 200 and every deploy step must
# succeed. Prints requests/s for both sides and the errors; exits non-zero on any error.
# usage: mixed_load.sh [BUILD_DIR] [SECONDS] [DEPLOYERS] [READERS]   (needs curl, python3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-server}
seconds=${2:-20}
deployers=${3:-20}
readers=${4:-200}
work=$(mktemp -d /tmp/quelda-mixed.XXXXXX)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
root="http://127.0.0.1:$port/"
ulimit -n 4096 2>/dev/null || true
"$build/server/quelda-server" --listen "127.0.0.1:$port" --root "$root" --data "$work/data" \
  --hash-ops 1 --hash-mem 8192 --max-registrations "$deployers" > "$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do curl -s -o /dev/null "$root?page=1409" && break; sleep 0.1; done

# One account and a first deploy per owner; the driver then repeats the deploys.
for i in $(seq -w 1 "$deployers"); do
  "$here/deploy_demo.sh" "$root" "$build" "$work/accounts/$i" "load$i" "secret$i" > "$work/deploy.log" ||
    { cat "$work/deploy.log" >&2; exit 1; }
done
echo "$deployers accounts deployed; running for ${seconds}s"
status=0
timeout $((seconds + 60)) "$build/server/quelda-server-load" --port "$port" --accounts "$work/accounts" \
  --deployers "$deployers" --readers "$readers" --seconds "$seconds" || status=$?
kill -0 $server 2>/dev/null || { echo "the server died" >&2; exit 1; }
exit $status
