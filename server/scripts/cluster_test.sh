#!/bin/bash
# The server as a cluster on loopback: a PostgreSQL cluster of its own, three replicas of
# quelda-server on it and HAProxy in front, configured from server/deploy/haproxy.cfg (its bind and
# server lines replaced). 20 clients re-deploy their cards (each upload a new version) while 200
# fetch cards through the balancer and two more per replica fetch from each replica directly.
# Every fetched card must be a GIF of the right size stamped with the right name, and no fetch may
# get a card older than one confirmed more than a second before it asked (see load_driver.cpp).
#   1. The same load with one, two and three replicas behind the balancer: requests per second.
#   2. Three replicas, and one of them killed with kill -9 a third into the run: fetches through
#      the balancer must all succeed, and every account's last confirmed card must be served at
#      the end (a confirmed upload is never lost). Deploys in flight on the killed replica go
#      unanswered; they are counted as "tolerated", not as errors.
# usage: cluster_test.sh [BUILD_DIR] [SECONDS]   (needs python3; scripts/setup.sh --cluster)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build-server}" && pwd)
seconds=${2:-15}
deployers=20
readers=200
"$here/../../scripts/setup.sh" --cluster
for program in quelda-server quelda-server-demo quelda-server-load; do
  [ -x "$build/server/$program" ] || { echo "build $program first (in $build)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quelda-cluster.XXXXXX)
chmod 755 "$work"
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${pgctl:-}" ] && as_owner "$pgctl" -D "$work/pg/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# PostgreSQL refuses to run as root: as root it runs as the postgres system user.
as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
pgctl=$pgbin/pg_ctl
mkdir -p "$work/pg"
[ "$(id -u)" -eq 0 ] && chown postgres: "$work/pg"
as_owner "$pgbin/initdb" -D "$work/pg/data" -A trust -U postgres -E UTF8 >/dev/null
pgport=$(free_port)
as_owner "$pgctl" -D "$work/pg/data" -l "$work/pg/log" -w start \
  -o "-c listen_addresses=127.0.0.1 -p $pgport -c unix_socket_directories=$work/pg -c max_connections=100" \
  >/dev/null
database="postgresql://postgres@127.0.0.1:$pgport/postgres"

lbport=$(free_port)
root="http://127.0.0.1:$lbport/"
ports=()
replica_pids=()
start_replica() {  # INDEX
  local i=$1
  [ -n "${ports[$i]:-}" ] || ports[i]=$(free_port)
  "$build/server/quelda-server" --listen "127.0.0.1:${ports[$i]}" --root "$root" \
    --data "$work/replica$i" --database "$database" --trusted-proxy 127.0.0.1 \
    --max-per-address 100000 --max-registrations 1000 --hash-ops 1 --hash-mem 8192 \
    >> "$work/replica$i.log" 2>&1 &
  replica_pids[i]=$!
  pids+=($!)
  disown "$!"  # no job notice when one is killed on purpose
  for _ in $(seq 100); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:${ports[$i]}/healthz")" = 200 ] && return
    sleep 0.1
  done
  echo "replica $i did not come up:" >&2
  cat "$work/replica$i.log" >&2
  exit 1
}
for i in 1 2 3; do start_replica "$i"; done

# The example configuration on loopback with the first N replicas; HAProxy restarted with it.
# Its connection limit fits the descriptors here (two for each connection it passes on).
maxconn=$(( ($(ulimit -n) - 200) / 2 ))
balancer=
use_replicas() {  # N
  sed -e "s/^\(\s*bind\s\+\)\S\+.*/\1127.0.0.1:$lbport/" -e '/^\s*server\s/d' \
    -e '/^\s*log\s/d' -e '/^\s*log-format\s/d' -e "s/^\(\s*maxconn\s\+\)[0-9]\+/\1$maxconn/" \
    "$here/../deploy/haproxy.cfg" > "$work/haproxy.cfg"
  for i in $(seq 1 "$1"); do
    echo "    server replica$i 127.0.0.1:${ports[$i]}" >> "$work/haproxy.cfg"
  done
  if [ -n "$balancer" ]; then kill "$balancer"; wait "$balancer" 2>/dev/null || true; fi
  haproxy -f "$work/haproxy.cfg" -db >> "$work/haproxy.log" 2>&1 &
  balancer=$!
  pids+=($!)
  for _ in $(seq 100); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' "${root}healthz")" = 200 ] && return
    sleep 0.1
  done
  echo "the balancer did not come up:" >&2
  cat "$work/haproxy.log" >&2
  exit 1
}
watch_list() { local list=() i; for i in "$@"; do list+=("${ports[$i]}"); done; (IFS=,; echo "${list[*]}"); }

use_replicas 3
for i in $(seq -w 1 "$deployers"); do
  "$here/deploy_demo.sh" "$root" "$build" "$work/accounts/$i" "load$i" "secret$i" > "$work/deploy.log" ||
    { cat "$work/deploy.log" >&2; exit 1; }
done
echo "$deployers accounts deployed through the balancer; ${seconds}s per run"

# CPU time (clock ticks) of processes so far, of those still running, summed.
cpu_of() {
  local ticks=0 pid
  for pid in "$@"; do
    [ -r "/proc/$pid/stat" ] || continue
    ticks=$((ticks + $(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)))
  done
  echo "$ticks"
}
seconds_of() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t / hz }'; }
postgres_pids() {
  local main
  main=$(head -n 1 "$work/pg/data/postmaster.pid")
  echo "$main" $(pgrep -P "$main")
}
# CPU ticks that processes took since cpu_mark saw them (all of it for those it did not see);
# processes that ended meanwhile are left out.
declare -A cpu_before
cpu_mark() { local pid; for pid in "$@"; do cpu_before[$pid]=$(cpu_of "$pid"); done; }
cpu_since() {
  local total=0 pid
  for pid in "$@"; do
    [ -r "/proc/$pid/stat" ] && total=$((total + $(cpu_of "$pid") - ${cpu_before[$pid]:-0}))
  done
  echo "$total"
}
load() {  # LABEL WATCHED-PORTS [DRIVER OPTIONS...]
  local label=$1 watched=$2
  shift 2
  echo "== $label"
  cpu_mark "${replica_pids[@]}" $(postgres_pids)
  timeout $((seconds + 90)) "$build/server/quelda-server-load" --port "$lbport" \
    --accounts "$work/accounts" --deployers "$deployers" --readers "$readers" \
    --seconds "$seconds" --watch "$watched" "$@" | tee "$work/$label.out"
  echo "cpu replicas $(seconds_of "$(cpu_since "${replica_pids[@]}")") s, haproxy" \
    "$(seconds_of "$(cpu_of "$balancer")") s, postgresql" \
    "$(seconds_of "$(cpu_since $(postgres_pids))") s" | tee -a "$work/$label.out"
}
rate() { awk -v side="$1" '$1 == side { print $4 }' "$2"; }
oldest() { awk -v side="$1" '$1 == side { print $(NF - 1) }' "$2"; }

failed=0
for n in 1 2 3; do
  use_replicas "$n"
  load "replicas-$n" "$(watch_list $(seq 1 "$n"))" || failed=1
done

use_replicas 3
load "kill" "$(watch_list 1 2 3)" --replica-may-die 1 &
driver=$!
sleep $((seconds / 3))
kill -9 "${replica_pids[2]}"
echo "-- killed replica 2 (port ${ports[2]}) with kill -9 after $((seconds / 3))s"
wait "$driver" || failed=1

echo
echo "Through HAProxy, $deployers deployers and $readers readers, ${seconds}s a run, $(nproc) cores;"
echo "oldest card: the longest a fetch got a card older than one already confirmed, through the"
echo "balancer / from a replica directly (allowed: 1000 ms); cpu: seconds in the run (of the"
echo "processes alive at its end)"
printf '%-12s %10s %10s %14s %28s\n' replicas "fetches/s" "deploys/s" "oldest card ms" \
  "cpu driver/replicas/lb/pg s"
row() {  # LABEL OUTPUT
  local cpu
  cpu="$(awk '$1 == "driver" { print $3 }' "$2")/$(awk '$1 == "cpu" { print $3 "/" $6 "/" $9 }' "$2")"
  printf '%-12s %10s %10s %14s %28s\n' "$1" "$(rate fetches "$2")" "$(rate deploys "$2")" \
    "$(oldest fetches "$2") / $(oldest watches "$2")" "$cpu"
}
for n in 1 2 3; do row "$n" "$work/replicas-$n.out"; done
out=$work/kill.out
row "3, 1 killed" "$out"
grep -h "confirmed uploads lost\|is away" "$out" || true
[ "$failed" -eq 0 ] && echo "cluster test passed" || echo "cluster test FAILED" >&2
exit "$failed"
