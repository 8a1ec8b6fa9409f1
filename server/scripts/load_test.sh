#!/bin/bash
# Card image serving speed against nginx serving the same GIF statically, loopback only.
# Each server is pinned to CPU 0 (nginx with one worker), wrk to CPU 1: -t1 -c32 -d10s, once with
# keep-alive and once with "Connection: close". Prints requests/s, p99 and our/nginx ratios.
# usage: load_test.sh [BUILD_DIR] [DURATION]   (needs wrk, nginx, curl, taskset)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-server}
duration=${2:-10s}
work=$(mktemp -d /tmp/quelda-load.XXXXXX)
chmod 755 "$work"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

port=$(free_port) root="http://127.0.0.1:$port/"
taskset -c 0 "$build/server/quelda-server" --listen "127.0.0.1:$port" --root "$root" --data "$work/data" \
  --hash-ops 1 --hash-mem 8192 > "$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do curl -s -o /dev/null "$root?page=1409" && break; sleep 0.1; done
"$here/deploy_demo.sh" "$root" "$build" "$work/demo" > /dev/null
mkdir -p "$work/www" && curl -s -o "$work/www/card.gif" "${root}?bizcard=DEMO"
chmod -R a+rX "$work/www"

nport=$(free_port)
mkdir -p "$work/nginx/logs"
cat > "$work/nginx/nginx.conf" <<CONF
worker_processes 1;
daemon off;
error_log $work/nginx/logs/error.log;
pid $work/nginx/nginx.pid;
events { worker_connections 4096; }
http {
  access_log off;
  sendfile on;
  types { image/gif gif; }
  client_body_temp_path $work/nginx/body; proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi; uwsgi_temp_path $work/nginx/uwsgi; scgi_temp_path $work/nginx/scgi;
  server { listen 127.0.0.1:$nport; root $work/www; etag on; add_header Cache-Control "no-cache, max-age=0"; }
}
CONF
taskset -c 0 nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" &
pids+=($!)
for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$nport/card.gif" && break; sleep 0.1; done
echo "GIF: $(stat -c %s "$work/www/card.gif") bytes"

run() {  # name url extra-args...
  local name=$1 url=$2; shift 2
  local out; out=$(taskset -c 1 wrk -t1 -c32 -d"$duration" --latency "$@" "$url")
  local rps p99
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  p99=$(echo "$out" | awk '$1=="99%" {print $2}')
  echo "$name $rps $p99" | tee -a "$work/results"
}
run quelda-keepalive "${root}?bizcard=DEMO"
run nginx-keepalive "http://127.0.0.1:$nport/card.gif"
run quelda-close "${root}?bizcard=DEMO" -H 'Connection: close'
run nginx-close "http://127.0.0.1:$nport/card.gif" -H 'Connection: close'
awk '{r[$1]=$2} END {
  printf "ratio keep-alive: %.2f\nratio close: %.2f\n", r["quelda-keepalive"]/r["nginx-keepalive"], r["quelda-close"]/r["nginx-close"] }' "$work/results"
