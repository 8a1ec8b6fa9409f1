#!/bin/bash
# Repeats the hostile runs against a fresh server on loopback and prints what they cost it:
#   memory   1,000 connections announce 4 MB bodies and hold them open
#   idle     20,000 idle sockets (raises ulimit -n as far as the hard limit allows)
#   flood    400 parallel wrong sign-ins, 500 password-mail requests, 500 registrations
#   bombs    run-length BMP bombs in descriptions, endless chunk extensions, parallel guesses at a
#            slowed account, slow bodies from one address, a password-mail flood during uploads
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

# The peak resident size the runs may reach, from server_limits.h.
peak_mb=$(sed -nE 's/.*kProbePeakResidentBytes = ([0-9]+) \* 1024 \* 1024;.*/\1/p' "$here/../server_limits.h")

timeout 420 python3 - "$port" "$server" "$name" "$(cat "$work/demo/wrong-id")" "$work/data/outbox" \
  "$work/demo/probe-ids" "$id" "$work/demo/card.info" "$peak_mb" <<'EOF'
import multiprocessing, os, resource, socket, statistics, struct, sys, threading, time

PORT, PID, NAME, WRONG, OUTBOX = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
PROBE_IDS = open(sys.argv[6]).read().split()
GOOD_ID, DESCRIPTION, PEAK_BOUND_MB = sys.argv[7], open(sys.argv[8], "rb").read(), int(sys.argv[9])
ADDRESS = ("127.0.0.1", PORT)


def rss_mb():
    with open(f"/proc/{PID}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def peak_mb():
    with open(f"/proc/{PID}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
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
print(f"  answers while held: {answers(held, 3)}  (503 = busy: all clients share one address here, whose share of bodies in flight, 8 MB, is spent)")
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
print("bombs: 20 run-length BMPs of 8192 x 8192 (60 bytes each) in one description")


def i32(value):
    return struct.pack("<i", value)


def rle_bomb(width, height):
    return (b"BM" + struct.pack("<IHHI", 60, 0, 0, 58) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, 2, 2835, 2835, 1, 0) +
            struct.pack("<I", 0xFFFFFF) + b"\x00\x01")


def card_file(pictures):
    out = i32(2384597) + i32(2000) + i32(0) + i32(5733298) + i32(len(pictures))
    for n, bmp in enumerate(pictures):
        out += i32(5000 + n) + i32(0) * 5 + i32(0) * 4 + i32(0)  # geometry, flags, no text
        out += i32(0) + i32(0)  # no font, no brush
        out += i32(1) + i32(8192) + i32(8192) + i32(0) + i32(len(bmp)) + bmp
    return out + i32(9132875)


bombs = card_file([rle_bomb(8192, 8192)] * 20)
figures("before")
for key in ("gifinfo", "bannerinfo", "tpinfo"):
    started = time.monotonic()
    status, ms, body = request(f"/?{key}={NAME}&id={GOOD_ID}", "POST", bombs, timeout=60)
    answer = body.partition(b"<body>")[2].partition(b"</body>")[0].decode(errors="replace")
    print(f"  ?{key}: {len(bombs)} bytes, answer {status} '{answer[:40]}' in {ms:.0f} ms; "
          f"server {rss_mb():.1f} MB, peak so far {peak_mb():.1f} MB")

print("chunk extensions: 4 connections send '3;' and then up to 50 MB each")
figures("before")
chunked = []
for _ in range(4):
    s = socket.create_connection(ADDRESS, timeout=5)
    s.sendall(f"POST /?passsend={NAME} HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n3;".encode())
    chunked.append(s)
sent = [0] * 4
for i, s in enumerate(chunked):
    try:
        while sent[i] < 50 * 1024 * 1024:
            sent[i] += s.send(b"a" * 65536)
    except OSError:
        pass
print(f"  bytes taken before the server stopped reading: {[f'{n // 1024} KB' for n in sent]}")
print(f"  answers: {answers(chunked, 3)}; server {rss_mb():.1f} MB, peak so far {peak_mb():.1f} MB")
for s in chunked:
    s.close()

print("slowed account: 16 clients guess at it for 10 s")
tally = {"checked": 0, "busy": 0, "other": 0}
lock = threading.Lock()
stop = time.monotonic() + 10


def guess():
    while time.monotonic() < stop:
        status, _, body = request(f"/?opaccnow={NAME}&id={WRONG}", timeout=15)
        key = "checked" if b"<body>1653</body>" in body else "busy" if status == 503 else "other"
        with lock:
            tally[key] += 1
        if key == "busy":
            time.sleep(0.05)


threads = [threading.Thread(target=guess) for _ in range(16)]
for t in threads:
    t.start()
upload = request(f"/?gifinfo={NAME}&id={GOOD_ID}", "POST", DESCRIPTION, timeout=15)
for t in threads:
    t.join()
print(f"  answers {tally}: {tally['checked'] / 10:.1f} guesses a second checked against one account;"
      f" another upload meanwhile answered {upload[0]} in {upload[1]:.0f} ms")

print("bodies from one address: 17 connections announce 4 MB for ?tpinfo and trickle")
slow = []
for _ in range(17):
    s = socket.create_connection(ADDRESS, timeout=2)
    s.sendall(f"POST /?tpinfo={NAME}&id=00 HTTP/1.1\r\nHost: x\r\nContent-Length: 4000000\r\n\r\na".encode())
    slow.append(s)
print(f"  answers to the 17: {answers(slow, 2)}  (503: beyond this address's share)")
print(f"  an upload from the same address meanwhile: {request(f'/?gifinfo={NAME}&id={GOOD_ID}', 'POST', DESCRIPTION)[0]}")
for s in slow:
    s.close()
time.sleep(1)

print("flood: password-mail requests from 8 clients for 5 s while uploads are sent")
counts, uploads = {"sent": 0}, {}
stop = time.monotonic() + 5


def flood():
    while time.monotonic() < stop:
        request("/?passsend=NOSUCHNAME", "POST")
        with lock:
            counts["sent"] += 1


threads = [threading.Thread(target=flood) for _ in range(8)]
for t in threads:
    t.start()
while time.monotonic() < stop:
    status = request(f"/?gifinfo={NAME}&id={GOOD_ID}", "POST", DESCRIPTION, timeout=15)[0]
    uploads[status] = uploads.get(status, 0) + 1
for t in threads:
    t.join()
print(f"  {counts['sent'] / 5:.0f} requests a second; uploads answered meanwhile {uploads}")
figures("after the probes")
print(f"peak resident size of the whole probe {peak_mb():.1f} MB (bound {PEAK_BOUND_MB} MB)")
if peak_mb() > PEAK_BOUND_MB:
    sys.exit(1)
EOF
