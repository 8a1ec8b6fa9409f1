#!/bin/bash
# 1000 slow-header connections (slowhttptest) against the server while curl keeps fetching the
# card: the fetches must keep succeeding, and the slow connections must be closed by the request
# timeout. Loopback only, bounded to 40 seconds.
# usage: slow_clients.sh [BUILD_DIR]   (needs slowhttptest, curl)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-server}
work=$(mktemp -d /tmp/quelda-slow.XXXXXX)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
root="http://127.0.0.1:$port/"
ulimit -n 4096
"$build/server/quelda-server" --listen "127.0.0.1:$port" --root "$root" --data "$work/data" \
  --hash-ops 1 --hash-mem 8192 > "$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do curl -s -o /dev/null "$root?page=1409" && break; sleep 0.1; done
"$here/deploy_demo.sh" "$root" "$build" "$work/demo" > /dev/null
timeout 60 slowhttptest -H -c 1000 -r 500 -i 10 -s 8192 -t GET -u "${root}?bizcard=DEMO" -p 3 -l 40 \
  -g -o "$work/slow" > "$work/slowhttptest.log" 2>&1 &
slow=$!
sleep 5
ok=0 failed=0 worst=0
for _ in $(seq 30); do
  t=$(curl -s -o /dev/null -m 3 -w '%{http_code} %{time_total}' "${root}?bizcard=DEMO" || echo "000 3")
  if [ "${t%% *}" = 200 ]; then ok=$((ok+1)); else failed=$((failed+1)); fi
  worst=$(echo "$worst ${t#* }" | awk '{print ($2>$1)?$2:$1}')
  sleep 1
done
wait $slow || true
echo "card fetches during the attack: $ok ok, $failed failed, slowest ${worst}s"
tail -n 3 "$work/slow.csv" 2>/dev/null | sed 's/^/slowhttptest (seconds,closed,pending,connected,service available): /'
[ "$failed" = 0 ]
