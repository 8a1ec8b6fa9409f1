#!/usr/bin/env bash
# Installs the Debian packages this project needs to build, test and run, only those missing.
# Works as root or through sudo.
#   scripts/setup.sh            # build, test and run
#   scripts/setup.sh --fuzz     # and clang with its fuzzing runtime, for scripts/fuzz.sh
#   scripts/setup.sh --bench    # and the peer tools of the benchmarks and the server's load runs
#   scripts/setup.sh --cluster  # and the load balancer of the server's cluster test
#   scripts/setup.sh --package  # and the Debian package tools of scripts/package.sh
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins
  libsqlite3-dev libjpeg62-turbo-dev libpng-dev libsodium-dev libboost-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format jq
  libpq-dev postgresql libcurl4-openssl-dev python3-aiosmtpd
  fonts-liberation2 fontconfig
  xvfb xauth imagemagick giflib-tools
  poppler-utils
  libqrencode-dev zbar-tools librsvg2-bin
  thunderbird python3-gi
)

for option in "$@"; do
  case "$option" in
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --cluster) packages+=(haproxy curl) ;;
    # scripts/package.sh: the Debian package tools, the desktop's file type and menu tools and
    # the checker of the software-centre description.
    --package) packages+=(dpkg-dev fakeroot lintian shared-mime-info desktop-file-utils xdg-utils appstream) ;;
    --bench)
      # The peer tools the benchmarks and the server's load and browser runs are compared with or
      # driven by. Node and npm may come from elsewhere (nvm, NodeSource); Debian's packages would
      # conflict with those, so they are asked for only when the commands are missing.
      packages+=(hyperfine libvips-tools libgif-dev python3-pil pngquant wrk nginx-light chromium slowhttptest)
      packages+=(haproxy curl)
      command -v node >/dev/null || packages+=(nodejs)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *) echo "usage: scripts/setup.sh [--fuzz] [--bench] [--cluster] [--package]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "setup.sh: these packages are missing: ${missing[*]}" >&2
  echo "setup.sh: installing them needs root, and sudo is not available; run this script as root" >&2
  echo "          or install them yourself." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
