#!/usr/bin/env bash
# Builds the Debian packages with CPack from a configured build folder (packaging/CMakeLists.txt):
#   zindral         the program and quelda-card, menu entries, file types, icons, the
#                   software-centre description and the manual pages
#   zindral-server  the service server, its systemd unit, /etc/default/quelda-server, the gallery
# The packages' dependencies are computed from the binaries (dpkg-shlibdeps). The description is
# validated with appstreamcli and the packages checked with lintian where they are installed.
# Needs `scripts/setup.sh --package`. usage: scripts/package.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(mkdir -p "${2:-$root/dist}" && cd "${2:-$root/dist}" && pwd)
[ -f "$build/CPackConfig.cmake" ] || { echo "package: $build is not a configured build folder" >&2; exit 1; }
for command in cpack dpkg-deb dpkg-shlibdeps fakeroot; do
  command -v "$command" >/dev/null || { echo "package: $command is missing (scripts/setup.sh --package)" >&2; exit 1; }
done

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/packaging/quelda.metainfo.xml"
fi

# Only what the packages hold is built; installing does not build the rest of the project.
cmake --build "$build" -j2 --target quelda quelda-card quelda-server package_documents
rm -f "$out"/zindral_*.deb "$out"/zindral-server_*.deb
# fakeroot: the files are root's in the packages whoever builds them.
(cd "$build" && fakeroot cpack -G DEB -B "$out/cpack" >/dev/null)
mv "$out"/cpack/*.deb "$out/"
rm -rf "$out/cpack"

status=0
for package in "$out"/zindral_*.deb "$out"/zindral-server_*.deb; do
  echo "$package"
  if command -v lintian >/dev/null; then lintian "$package" || status=1; fi
done
exit $status
