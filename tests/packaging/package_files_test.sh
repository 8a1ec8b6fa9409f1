#!/usr/bin/env bash
# What the install rules of the two Debian packages put where, installed into a staging folder as
# CPack does (without building a package): the program's entries start the installed program,
# the icons have their sizes, the compressed files carry no time stamp, and the server's unit
# command line, with the settings file's values, starts the installed server, which answers.
# usage: package_files_test.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() {  # name, expected, actual
  if [ "$2" == "$3" ]; then echo "ok: $1"; else fail "$1"; echo "  expected: $2"; echo "  actual:   $3"; fi
}

stage=$work/stage
for component in program server; do
  DESTDIR=$stage cmake --install "$build" --component "$component" --prefix /usr >"$work/$component.log" 2>&1 ||
    { cat "$work/$component.log"; fail "installing $component"; exit 1; }
done

# The files and their modes.
while read -r mode file; do
  if [ ! -f "$stage$file" ]; then fail "missing $file"; continue; fi
  check "mode of $file" "$mode" "$(stat -c %a "$stage$file")"
done <<'FILES'
755 /usr/bin/quelda
755 /usr/bin/quelda-card
755 /usr/bin/quelda-server
644 /usr/share/applications/quelda.desktop
644 /usr/share/applications/quelda-template.desktop
644 /usr/share/mime/packages/quelda.xml
644 /usr/share/metainfo/quelda.metainfo.xml
644 /usr/share/man/man1/quelda-card.1.gz
644 /usr/share/man/man1/quelda.1.gz
644 /usr/share/man/man8/quelda-server.8.gz
644 /usr/share/doc/zindral/copyright
644 /usr/share/doc/zindral/changelog.gz
644 /usr/share/doc/zindral-server/copyright
644 /usr/share/doc/zindral-server/changelog.gz
644 /lib/systemd/system/quelda-server.service
644 /etc/default/quelda-server
644 /usr/share/quelda-server/templates/classic.at
644 /usr/share/quelda-server/templates/classic.gif
FILES

# Nothing of the throw-away install that made the entries leaks into the packages.
check "only package places" "" "$(cd "$stage" && find . -type f | grep -v -E '^\./(usr/(bin|share/(applications|mime/packages|metainfo|man|doc|icons/hicolor|quelda-server))|lib/systemd/system|etc/default)/')"

# The entries start the installed program with the file, and take the two types.
entry_value() { sed -n "s/^$2=//p" "$stage/usr/share/applications/$1"; }
check "cards entry Exec" "/usr/bin/quelda -open %f" "$(entry_value quelda.desktop Exec)"
check "cards entry types" "application/x-quelda;" "$(entry_value quelda.desktop MimeType)"
check "templates entry Exec" "/usr/bin/quelda -template %f" "$(entry_value quelda-template.desktop Exec)"
check "templates entry types" "application/x-quelda-template;" "$(entry_value quelda-template.desktop MimeType)"
check "templates entry hidden" "true" "$(entry_value quelda-template.desktop NoDisplay)"
if command -v desktop-file-validate >/dev/null; then
  for entry in "$stage"/usr/share/applications/*.desktop; do
    check "$(basename "$entry") valid" "" "$(desktop-file-validate "$entry" 2>&1)"
  done
fi

# The file types name all three extensions.
for glob in '\*.ac' '\*.ad' '\*.at'; do
  grep -q "pattern=\"$glob\"" "$stage/usr/share/mime/packages/quelda.xml" || fail "no glob $glob in the MIME package"
done

# Every hicolor icon is a PNG of its folder's size; the sizes go from 16 to 256.
sizes=""
for icon in "$stage"/usr/share/icons/hicolor/*/apps/quelda.png; do
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  height=$(od -An -tu1 -j20 -N4 "$icon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  check "icon $folder" "$folder" "${width}x${height}"
  sizes="$sizes ${width}"
done
check "icon sizes" "16 24 32 48 64 128 256" "$(tr ' ' '\n' <<<"$sizes" | sed '/^$/d' | sort -n | tr '\n' ' ' | sed 's/ $//')"

# The description names the menu entry that is there, and is valid.
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$stage/usr/share/metainfo/quelda.metainfo.xml")
[ -f "$stage/usr/share/applications/$launchable" ] || fail "the description names the entry '$launchable', which is not installed"
grep -q "<screenshot" "$stage/usr/share/metainfo/quelda.metainfo.xml" || fail "the description has no screenshot"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$stage/usr/share/metainfo/quelda.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli validate"; }
fi

# Compressed files carry no time stamp (bytes 4 to 7 of the gzip header), so builds repeat.
for gz in "$stage"/usr/share/man/*/*.gz "$stage"/usr/share/doc/*/changelog.gz; do
  check "no time stamp in ${gz#"$stage"}" "0 0 0 0" "$(od -An -tu1 -j4 -N4 "$gz" | xargs)"
  gzip -t "$gz" || fail "$gz is not gzip"
done

# The unit runs the installed server as its own user with the settings file.
unit=$stage/lib/systemd/system/quelda-server.service
unit_value() { sed -n "s/^$1=//p" "$unit"; }
check "unit user" "quelda-server" "$(unit_value User)"
check "unit settings file" "/etc/default/quelda-server" "$(unit_value EnvironmentFile)"
exec_start=$(unit_value ExecStart)
check "unit program" "/usr/bin/quelda-server" "${exec_start%% *}"

# The unit's command line, its variables taken from the settings file as systemd does (with
# another port and data folder), starts the installed server, which answers requests.
port=$((20000 + RANDOM % 20000))
set -a
# shellcheck disable=SC1091
. "$stage/etc/default/quelda-server"
set +a
QUELDA_LISTEN=127.0.0.1:$port
QUELDA_PUBLIC_ROOT=http://127.0.0.1:$port/
data=$work/data
mkdir -p "$data"
ln -s "$stage/usr/share/quelda-server/templates" "$data/templates"
command_line=${exec_start//\/var\/lib\/quelda-server/$data}
command_line=${command_line/#\/usr\/bin\/quelda-server/$stage/usr/bin/quelda-server}
command_line=${command_line//\$\{QUELDA_LISTEN\}/$QUELDA_LISTEN}
command_line=${command_line//\$\{QUELDA_PUBLIC_ROOT\}/$QUELDA_PUBLIC_ROOT}
command_line=${command_line//\$QUELDA_OPTIONS/$QUELDA_OPTIONS}
# shellcheck disable=SC2086
$command_line >"$work/server.log" 2>&1 &
server_pid=$!
# One HTTP GET through bash's own sockets: the answer, headers and body.
get() {  # path
  exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' "$1" >&3
  timeout 5 cat <&3
  exec 3<&-
}
answer=
for _ in $(seq 50); do
  answer=$(get /healthz 2>/dev/null) && grep -q "^HTTP/1.1 200" <<<"$answer" && break
  answer=
  sleep 0.1
done
[ -n "$answer" ] || { cat "$work/server.log"; fail "the server of the unit's command line does not answer"; }
gallery=$(get "/?page=1200" 2>/dev/null || true)
grep -q "two-columns" <<<"$gallery" || fail "the server does not answer the gallery page"

[ $failures -eq 0 ] && echo "all package file checks passed"
exit $((failures > 0))
