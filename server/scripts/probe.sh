#!/bin/bash
# Repeats the hostile runs against a fresh server on loopback and prints what they cost it:
#   memory   1,000 connections announce 4 MB bodies and hold them open
#   idle     20,000 idle sockets (raises ulimit -n as far as the hard limit allows)
#   flood    400 parallel wrong sign-ins, 500 password-mail requests, 500 registrations
# Before and during each run it prints the server's resident memory and how long card fetches
# take. Only 127.0.0.1 is used; every run is bounded in count and time (the whole probe in
# about two minutes).
# All clients share one address, so the server runs with the per-address connection limit raised
# to let the total limits show (the per-address limits have their tests).
# usage: probe.sh [BUILD_DIR]   (needs python3 and curl)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-server}
work=$(mktemp -d /tmp/quelda-probe.XXXXXX)
ulimit -n "$(ulimit -Hn)"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
root="http://127.0.0.1:$port/"
"$build/server/quelda-server" --listen "127.0.0.1:$port" --root "$root" --data "$work/data" \
  --hash-ops 1 --hash-mem 8192 --max-per-address 100000 > "$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do curl -s -o /dev/null "$root?page=1409" && break; sleep 0.1; done
"$here/deploy_demo.sh" "$root" "$build" "$work/demo" > /dev/null
name=$(cat "$work/demo/name") id=$(cat "$work/demo/id")
curl -sS -o /dev/null --data-binary "@$work/demo/reminder" "${root}?passhelp=${name}&id=${id}"

timeout 300 python3 - "$port" "$server" "$name" "$(cat "$work/demo/wrong-id")" "$work/data/outbox" \
  "$work/demo/probe-ids" <<'EOF'
import multiprocessing, os, resource, socket, statistics, sys, time

PORT, PID, NAME, WRONG, OUTBOX = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
PROBE_IDS = open(sys.argv[6]).read().split()
ADDRESS = ("127.0.0.1", PORT)


def rss_mb():
    with open(f"/proc/{PID}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def descriptors():
    return len(os.listdir(f"/proc/{PID}/fd"))


def request(target, method="GET", body=b"", timeout=5.0):
    """One request on a fresh connection: (status, milliseconds, body); status 0 on failure."""
    start = time.monotonic()
    try:
        with socket.create_connection(ADDRESS, timeout=timeout) as s:
            head = f"{method} {target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: {len(body)}\r\n\r\n"
            s.sendall(head.encode() + body)
            data = b""
            while chunk := s.recv(65536):
                data += chunk
        status = int(data[9:12]) if data.startswith(b"HTTP/1.1 ") else 0
        return status, (time.monotonic() - start) * 1000, data.partition(b"\r\n\r\n")[2]
    except OSError:
        return 0, (time.monotonic() - start) * 1000, b""


def fetches(count=30, target=None):
    times, failed = [], 0
    for _ in range(count):
        status, ms, _ = request(target or f"/?bizcard={NAME}")
        if status == 200:
            times.append(ms)
        else:
            failed += 1
    if not times:
        return f"all {count} failed"
    return f"median {statistics.median(times):.1f} ms, slowest {max(times):.1f} ms, {failed}/{count} failed"


def figures(label, target=None):
    print(f"  {label:<28} server {rss_mb():7.1f} MB, {descriptors():5d} descriptors; card fetches: {fetches(target=target)}")


def answers(sockets, wait):
    """Reads what each socket got within `wait` seconds: counts by status, 'none' for silence."""
    counts, deadline = {}, time.monotonic() + wait
    for s in sockets:
        s.settimeout(max(0.01, deadline - time.monotonic()))
        try:
            data = s.recv(4096)
            key = data[9:12].decode() if data.startswith(b"HTTP/1.1 ") else "closed"
        except OSError:
            key = "none"
        counts[key] = counts.get(key, 0) + 1
    return counts


print("memory: 1,000 connections announcing 4 MB bodies for ?tpinfo, 64 KB sent, then held")
figures("before")
held = []
for _ in range(1000):
    try:
        s = socket.create_connection(ADDRESS, timeout=2)
        s.setblocking(False)
        head = f"POST /?tpinfo={NAME}&id=00 HTTP/1.1\r\nHost: x\r\nContent-Length: 4000000\r\n\r\n"
        try:
            s.send(head.encode() + b"a" * 65536)
        except OSError:
            pass
        held.append(s)
    except OSError:
        pass
time.sleep(2)
figures(f"{len(held)} holding bodies")
print(f"  answers while held: {answers(held, 3)}  (503 = busy: the 64 MB budget of bodies is spent)")
small = []
for _ in range(300):
    s = socket.create_connection(ADDRESS, timeout=2)
    s.sendall(f"POST /?passsend={NAME} HTTP/1.1\r\nHost: x\r\nContent-Length: 4000000\r\n\r\n".encode())
    small.append(s)
print(f"  300 announcing 4 MB for ?passsend (limit 4 KB): {answers(small, 3)}")
for s in held + small:
    s.close()
time.sleep(3)
figures("after closing them")

print("idle: 20,000 idle sockets from two processes of 10,000")


def hold_idle(count, ready, done, result):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    sockets, failed = [], 0
    for _ in range(count):
        try:
            sockets.append(socket.create_connection(ADDRESS, timeout=2))
        except OSError:
            failed += 1
    ready.set()
    done.wait(60)
    closed = 0
    for s in sockets:
        s.setblocking(False)
        try:
            if s.recv(1) == b"":
                closed += 1
        except BlockingIOError:
            pass
        except OSError:
            closed += 1
        s.close()
    result.put((len(sockets), failed, closed))


figures("before")
readies, done, results = [], multiprocessing.Event(), multiprocessing.Queue()
workers = []
for _ in range(2):
    ready = multiprocessing.Event()
    worker = multiprocessing.Process(target=hold_idle, args=(10000, ready, done, results))
    worker.start()
    workers.append(worker)
    readies.append(ready)
started = time.monotonic()
for ready in readies:
    ready.wait(120)
print(f"  20,000 connects took {time.monotonic() - started:.1f} s")
figures("20,000 idle sockets open")
time.sleep(3)
figures("3 s later")
done.set()
opened = failed = closed = 0
for _ in workers:
    o, f, c = results.get(timeout=60)
    opened, failed, closed = opened + o, failed + f, closed + c
for worker in workers:
    worker.join(10)
print(f"  sockets connected {opened}, connects refused {failed}, closed by the server while idle {closed}")
time.sleep(2)
figures("after")

print("flood: 400 parallel wrong sign-ins, with ?info= fetched meanwhile")
guesses = []
started = time.monotonic()
for i in range(400):
    s = socket.create_connection(ADDRESS, timeout=2)
    s.sendall(f"GET /?opaccnow={NAME}&id={WRONG} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
    guesses.append(s)
print(f"  ?info= during the flood: {fetches(10, f'/?info={NAME}')}")
counts = {}
for s in guesses:
    s.settimeout(30)
    data = b""
    try:
        while chunk := s.recv(65536):
            data += chunk
    except OSError:
        pass
    key = "checked (1653)" if b"<body>1653</body>" in data else data[9:12].decode() if data else "none"
    counts[key] = counts.get(key, 0) + 1
    s.close()
print(f"  answers: {counts}, all within {time.monotonic() - started:.1f} s")
status, ms, body = request(f"/?opaccnow={NAME}&id={WRONG}")
print(f"  the next wrong guess waits {ms:.0f} ms (the slow-down per address and account)")

print("flood: 500 password-mail requests for one account")
before = len(os.listdir(OUTBOX)) if os.path.isdir(OUTBOX) else 0
statuses = {}
for _ in range(500):
    status, _, _ = request(f"/?passsend={NAME}", "POST")
    statuses[status] = statuses.get(status, 0) + 1
time.sleep(1)
after = len(os.listdir(OUTBOX)) if os.path.isdir(OUTBOX) else 0
print(f"  answers {statuses}; mails written {after - before}")
missing, known = [], []
for _ in range(20):
    time.sleep(0.05)  # the mail work of the one before is done
    missing.append(request("/?passsend=NOSUCHNAME", "POST")[1])
    time.sleep(0.05)
    known.append(request(f"/?passsend={NAME}", "POST")[1])
print(f"  median answer time for a missing name {statistics.median(missing):.2f} ms, "
      f"for the account {statistics.median(known):.2f} ms")

print("flood: 500 registrations from one address")
created = 0
for i in range(500):
    status, _, body = request(f"/?register=PROBE{i}&id={PROBE_IDS[i]}")
    if body.find(f"<body>PROBE{i}".encode()) >= 0:
        created += 1
print(f"  accounts created: {created}")
figures("after the floods")
EOF
