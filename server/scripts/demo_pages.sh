# Sourced by the page scripts: starts a server on a free loopback port with a fresh data folder,
# deploys the demonstration card (DEMO) with its private design, and puts two gallery designs in
# place, one without a preview. Sets root, work and user; the server stops when the script exits.
# expects: here (this folder), build (the build folder)
work=$(mktemp -d /tmp/quelda-pages.XXXXXX)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
root="http://127.0.0.1:${port}/"
"$build/server/quelda-server" --listen "127.0.0.1:$port" --root "$root" --data "$work/data" \
  --hash-ops 1 --hash-mem 8192 > "$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do curl -s -o /dev/null "$root?page=1409" && break; sleep 0.1; done
"$here/deploy_demo.sh" "$root" "$build" "$work/demo" > /dev/null
mkdir -p "$work/data/templates"
for design in Blue_Waves Evening_Sky; do
  cp "$work/demo/card.info" "$work/data/templates/$design.at"
done
cp "$work/demo/card.gif" "$work/data/templates/Blue_Waves.gif"
id=$(cat "$work/demo/id") user=$(cat "$work/demo/name")
curl -sS -o /dev/null --data-binary "@$work/demo/card.gif" "${root}?tpimage=${user}&id=${id}"
curl -sS -o /dev/null --data-binary "@$work/demo/card.info" "${root}?tpinfo=${user}&id=${id}"
