#!/usr/bin/env bash
# Installs what is missing, builds the program and the service server, starts the server on this
# computer (unless one already answers there) and then the program. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${QUELDA_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target quelda quelda-server

listen=127.0.0.1:8617
server_pid=
if ! (exec 3<>"/dev/tcp/${listen%:*}/${listen#*:}") 2>/dev/null; then
  "$build/server/quelda-server" --listen "$listen" &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null' EXIT
fi
"$build/src/shell/quelda" "$@"
