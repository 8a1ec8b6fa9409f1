#!/bin/bash
# What counting card views costs the card path: wrk on the same card image of two servers, one
# counting views and one with --view-counts off, loopback only. Each server is pinned to CPU 0,
# wrk to CPU 1 (-t1 -c32); the runs alternate between the two servers, ROUNDS times with
# keep-alive and ROUNDS times with "Connection: close", and the medians are printed side by side.
# Then the counting server's count of today is compared with the requests wrk saw answered (the
# count may be higher by the requests still in flight when each run stopped, never lower).
# Installs wrk (Debian's package) when it is missing.
# usage: view_count_load.sh [BUILD_DIR] [DURATION] [ROUNDS]   (needs curl, taskset, python3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
duration=${2:-8s}
rounds=${3:-3}
if ! command -v wrk > /dev/null; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y wrk > /dev/null
fi
work=$(mktemp -d /tmp/quelda-view-load.XXXXXX)
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

declare -A roots
for counting in on off; do
  port=$(free_port) root="http://127.0.0.1:$port/"
  taskset -c 0 "$build/server/quelda-server" --listen "127.0.0.1:$port" --root "$root" \
    --data "$work/data-$counting" --hash-ops 1 --hash-mem 8192 --view-counts "$counting" \
    > "$work/server-$counting.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do curl -s -o /dev/null "$root?page=1409" && break; sleep 0.1; done
  "$here/deploy_demo.sh" "$root" "$build" "$work/demo-$counting" > /dev/null
  roots[$counting]=$root
done

run() {  # mode counting extra-args...
  local mode=$1 counting=$2; shift 2
  local out rps p99 total
  out=$(taskset -c 1 wrk -t1 -c32 -d"$duration" --latency "$@" "${roots[$counting]}?bizcard=DEMO")
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  p99=$(echo "$out" | awk '$1=="99%" {print $2}')
  total=$(echo "$out" | awk '/requests in/ {print $1}')
  echo "$mode $counting $rps $p99 $total" >> "$work/results"
}
for _ in $(seq "$rounds"); do
  for counting in on off; do run keep-alive "$counting"; done
  for counting in on off; do run close "$counting" -H 'Connection: close'; done
done

# The counts the counting server wrote: every fetch of its runs, a few seconds late at most.
sleep 3
python3 - "$work/results" "${roots[on]}" "$work/demo-on" <<'PY'
import statistics, sys, urllib.request

def ms(text):  # wrk's latencies: "812.00us", "3.21ms", "1.02s"
    for unit, factor in (("us", 0.001), ("ms", 1.0), ("s", 1000.0)):
        if text.endswith(unit):
            return float(text[: -len(unit)]) * factor
    return float(text)

rows = [line.split() for line in open(sys.argv[1])]
print(f"{'connections':<12}{'counting':<10}{'requests/s (median)':>22}{'p99 (median)':>15}  runs")
for mode in ("keep-alive", "close"):
    medians = {}
    for counting in ("on", "off"):
        runs = [r for r in rows if r[0] == mode and r[1] == counting]
        rps = statistics.median(float(r[2]) for r in runs)
        medians[counting] = rps
        p99 = statistics.median(ms(r[3]) for r in runs)
        print(f"{mode:<12}{counting:<10}{rps:>22.0f}{p99:>12.2f} ms  " + " ".join(r[2] for r in runs))
    print(f"{mode:<12}{'on/off':<10}{medians['on'] / medians['off']:>22.3f}")
name = open(sys.argv[3] + "/name").read().strip()
ident = open(sys.argv[3] + "/id").read().strip()
page = urllib.request.urlopen(f"{sys.argv[2]}?stats={name}&id={ident}").read().decode("latin-1")
today = page.split("<body>")[1].split("</body>")[0].strip().splitlines()[-1]
sent = sum(int(r[4]) for r in rows if r[1] == "on")
print(f"wrk requests answered by the counting server: {sent}")
print("counted today (date, card fetches, page visits, banner clicks):", today.replace("\t", " "))
PY
