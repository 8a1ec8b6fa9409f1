#!/usr/bin/env bash
# Builds the Debian package "zindral" from a build folder: the program and quelda-card in
# /usr/bin, the menu entry (cards) and the hidden template entry, the file types and the icons.
# The desktop entries, the MIME package and the icons are the ones the program writes when it
# installs itself for one person, taken from a throw-away install, so both ways agree.
# Needs `scripts/setup.sh --package`. usage: scripts/package.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(mkdir -p "${2:-$root/dist}" && cd "${2:-$root/dist}" && pwd)
program=$build/src/shell/quelda
tool=$build/tools/quelda-card
[ -x "$program" ] || { echo "package: $program is not built" >&2; exit 1; }
for command in dpkg-deb dpkg-shlibdeps fakeroot; do
  command -v "$command" >/dev/null || { echo "package: $command is missing (scripts/setup.sh --package)" >&2; exit 1; }
done

version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
architecture=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files of a per-user install, made in a sandbox with none of the desktop's helper commands.
sandbox=$work/sandbox
mkdir -p "$sandbox/bin"
QUELDA_ROOT=$sandbox PATH=$sandbox/bin HOME=$sandbox/home "$program" -install >/dev/null
data=$sandbox/data

stage=$work/zindral
install -D -m 0755 "$program" "$stage/usr/bin/quelda"
[ -x "$tool" ] && install -D -m 0755 "$tool" "$stage/usr/bin/quelda-card"
install -D -m 0644 "$data/mime/packages/quelda.xml" "$stage/usr/share/mime/packages/quelda.xml"
for icon in "$data"/icons/hicolor/*/apps/quelda.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  install -D -m 0644 "$icon" "$stage/usr/share/icons/hicolor/$size/apps/quelda.png"
done
# The entries start the program where the package puts it.
for entry in quelda.desktop quelda-template.desktop; do
  install -D -m 0644 /dev/null "$stage/usr/share/applications/$entry"
  sed 's|^Exec="[^"]*"|Exec=/usr/bin/quelda|' "$data/applications/$entry" >"$stage/usr/share/applications/$entry"
done
strip --strip-unneeded "$stage"/usr/bin/*

# The libraries the binaries need, as package dependencies.
mkdir -p "$work/shlibs/debian"
printf 'Source: zindral\n\nPackage: zindral\nArchitecture: any\n' >"$work/shlibs/debian/control"
depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$stage"/usr/bin/* 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

size=$(du -sk "$stage/usr" | cut -f1)
mkdir -p "$stage/DEBIAN"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: zindral
Version: $version
Architecture: $architecture
Maintainer: Ostrevik Systems <packages@ostrevik.invalid>
Installed-Size: $size
Depends: $depends
Recommends: xdg-utils, shared-mime-info, desktop-file-utils
Section: graphics
Priority: optional
Description: business card designer
 Design a business card, print sheets of it and deploy it to the service
 server for use as an e-mail signature. Card files (.ac, .ad) open in the
 program; templates (.at) are handed to the running program.
CONTROL

fakeroot dpkg-deb --build --root-owner-group "$stage" "$out/zindral_${version}_${architecture}.deb" >/dev/null
echo "$out/zindral_${version}_${architecture}.deb"
if command -v lintian >/dev/null; then lintian "$out/zindral_${version}_${architecture}.deb" || true; fi
