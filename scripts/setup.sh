#!/usr/bin/env bash
# Installs the Debian packages this project needs to build, test and run, only those missing.
# Works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools
  libsqlite3-dev libjpeg62-turbo-dev libpng-dev libsodium-dev libboost-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fontconfig
  clang libclang-rt-14-dev
  xvfb xauth imagemagick giflib-tools
)

# With --bench, also the peer tools the benchmarks and the server's load and browser runs are
# compared with or driven by.
if [ "${1:-}" = "--bench" ]; then
  packages+=(hyperfine libvips-tools libgif-dev python3-pil wrk nginx-light chromium slowhttptest nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
