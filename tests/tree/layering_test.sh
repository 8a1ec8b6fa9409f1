#!/usr/bin/env bash
# Dependencies between the libraries point one way, and the sources keep to them. Read from the
# target graph of a configured build (CMake's file API, which tests/CMakeLists.txt asks for):
#  - every library links only libraries below it in the order written down here, once;
#  - no source includes a header of a library its target does not link (directly or through
#    others); a header belongs to the library that lists it or compiles its .cpp, else to the
#    lowest library compiling sources in its folder;
#  - the plain libraries link no Qt and their files include no Qt header.
# usage: layering_test.sh SOURCE_DIR BUILD_DIR
set -u
root=${1:?usage: layering_test.sh SOURCE_DIR BUILD_DIR}
build=${2:?usage: layering_test.sh SOURCE_DIR BUILD_DIR}
root=$(cd "$root" && pwd) || exit 2
build=$(cd "$build" && pwd) || exit 2

# The order. Each library, whether it is plain C++ or uses Qt, and the libraries just below it:
# it may link those and whatever they may link, nothing else.
#   library               kind   may link
order='
quelda_base             plain
quelda_platform_base    plain  quelda_base
quelda_install          plain  quelda_platform_base
quelda_text             plain  quelda_platform_base
quelda_imaging          plain  quelda_base
quelda_codecs           plain  quelda_imaging
quelda_metafile         plain  quelda_codecs
quelda_document         plain  quelda_codecs quelda_text
quelda_controllers      plain  quelda_document
quelda_mailsetup        plain  quelda_text
quelda_print            plain  quelda_controllers
quelda_server_core      plain  quelda_document
quelda_platform_dialogs plain  quelda_document
quelda_online_engine    plain  quelda_controllers quelda_platform_dialogs
quelda_imaging_qt       qt     quelda_imaging
quelda_metafile_qt      qt     quelda_metafile quelda_imaging_qt
quelda_platform_gui     qt     quelda_document quelda_metafile_qt
quelda_platform         qt     quelda_platform_gui quelda_platform_dialogs
quelda_panels           qt     quelda_controllers quelda_platform
quelda_editor           qt     quelda_panels
quelda_online           qt     quelda_online_engine quelda_panels quelda_mailsetup
quelda_print_pdf        qt     quelda_print quelda_platform_gui
quelda_print_qt         qt     quelda_print_pdf quelda_platform
quelda_print_window     qt     quelda_print_qt quelda_panels
quelda_shell            qt     quelda_online quelda_editor quelda_print_window quelda_install
quelda_qt_test_main     qt
'

# Known includes against the order, each to be removed with the code that needs it: a file and
# the header it may include although its target does not link the header's library.
known_exceptions='
'

failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

command -v jq >/dev/null || { echo "layering: jq is not installed (scripts/setup.sh installs it)"; exit 1; }
reply=$build/.cmake/api/v1/reply
# The first configure of a build writes the query; the reply comes with the next one.
if ! compgen -G "$reply/index-*.json" >/dev/null; then
  cmake "$build" >/dev/null || { echo "layering: cannot re-run cmake in $build"; exit 1; }
fi
# The newest reply: index file names sort by the time they were written.
index=$(find "$reply" -name "index-*.json" | sort | tail -n 1)
[ -n "$index" ] || { echo "layering: no file API reply in $build"; exit 1; }
codemodel=$reply/$(jq -r '.reply["codemodel-v2"].jsonFile // empty' "$index")
[ -f "$codemodel" ] || { echo "layering: no code model in $index"; exit 1; }

# --- The order as written: kinds, allowed closures, and that it is one-way. ---
declare -A kind below allowed
while read -r library library_kind rest; do
  [ -n "$library" ] || continue
  kind[$library]=$library_kind
  below[$library]=$rest
done <<<"$order"

allowed_closure() {  # the libraries $1 may reach, written into allowed[$1]
  local library=$1 lower reach=""
  [ -n "${allowed[$library]+x}" ] && return
  allowed[$library]="(visiting)"
  for lower in ${below[$library]}; do
    if [ -z "${kind[$lower]+x}" ]; then
      fail "order: $library sits above $lower, which is not in the order"
      continue
    fi
    [ "${allowed[$lower]:-}" = "(visiting)" ] && { fail "order: $library and $lower lie on a cycle"; continue; }
    allowed_closure "$lower"
    reach+=" $lower ${allowed[$lower]}"
  done
  allowed[$library]=$(tr ' ' '\n' <<<"$reach" | sed '/^$/d' | sort -u | tr '\n' ' ')
}
for library in "${!kind[@]}"; do allowed_closure "$library"; done
for library in "${!kind[@]}"; do
  [ "${kind[$library]}" = plain ] || continue
  for lower in ${allowed[$library]}; do
    [ "${kind[$lower]:-}" = plain ] || fail "order: plain $library sits above $lower, which uses Qt"
  done
done

# --- The configured targets: type, Qt use, the project libraries they link, their sources. ---
declare -A type uses_qt links owner
declare -a targets
while IFS=$'\t' read -r record name a b; do
  case $record in
    T)
      targets+=("$name")
      type[$name]=$a
      uses_qt[$name]=$b
      ;;
    D) links[$name]+=" $a" ;;
    S) [ "${type[$name]}" = STATIC_LIBRARY ] && owner[$a]=$name ;;
  esac
done < <(
  jq -r '.configurations[0].targets[].jsonFile' "$codemodel" | sed "s#^#$reply/#" |
    xargs jq -r --arg root "$root/" '
      select(.type != "UTILITY") |
      .name as $name |
      "T\t\($name)\t\(.type)\t\(
        if ([.compileGroups[]?.defines[]?.define | select(startswith("QT_"))] | length) > 0
        then "qt" else "plain" end)",
      (.dependencies[]?.id | sub("::@.*"; "") | select(test("_autogen") | not)
        | "D\t\($name)\t\(.)"),
      (.sources[].path | sub("^" + $root; "") | select(startswith("/") | not)
        | select(test("^(src|server|tests|tools|bench|fuzz)/")) | "S\t\($name)\t\(.)")'
)
[ ${#targets[@]} -gt 0 ] || { echo "layering: the code model lists no targets"; exit 1; }

is_library() { [ "${type[$1]:-}" = STATIC_LIBRARY ] && [[ $1 == quelda_* ]]; }

# (a) Every library is in the order and links only what the order allows it.
for target in "${targets[@]}"; do
  is_library "$target" || continue
  if [ -z "${kind[$target]+x}" ]; then
    fail "$target: a library the order in tests/tree/layering_test.sh does not list"
    continue
  fi
  for linked in ${links[$target]:-}; do
    is_library "$linked" || continue
    [[ " ${allowed[$target]} " == *" $linked "* ]] ||
      fail "$target links $linked: not below it in the order"
  done
  # (c) The plain libraries link no Qt.
  if [ "${kind[$target]}" = plain ] && [ "${uses_qt[$target]}" = qt ]; then
    fail "$target is plain but links Qt"
  fi
done

# --- Which library a header belongs to. ---
folder_libraries() {  # the libraries compiling sources right in folder $1
  local file
  for file in "${!owner[@]}"; do
    [ "${file%/*}" = "$1" ] && [[ $file == *.cpp ]] && echo "${owner[$file]}"
  done | sort -u
}
declare -A folder_owner
lowest_of() {  # the one library of $@ that all the others link, if any
  local candidate other
  for candidate in "$@"; do
    for other in "$@"; do
      [ "$other" = "$candidate" ] && continue
      [[ " ${links[$other]:-} " == *" $candidate "* ]] || continue 2
    done
    echo "$candidate"
    return
  done
}
header_owner() {  # $1: a header path relative to the source root
  local header=$1 folder
  if [ -n "${owner[$header]+x}" ]; then echo "${owner[$header]}"; return; fi
  if [ -n "${owner[${header%.h}.cpp]+x}" ]; then echo "${owner[${header%.h}.cpp]}"; return; fi
  folder=${header%/*}
  while [[ $folder == */* ]]; do
    if [ -z "${folder_owner[$folder]+x}" ]; then
      # shellcheck disable=SC2046
      folder_owner[$folder]=$(lowest_of $(folder_libraries "$folder"))
    fi
    [ -n "${folder_owner[$folder]}" ] && { echo "${folder_owner[$folder]}"; return; }
    [ -n "$(folder_libraries "$folder")" ] && return  # sibling libraries: no owner
    folder=${folder%/*}
  done
}

# (b) and (c): the includes of a file compiled for (or belonging to) target $2.
declare -A checked
declare -a used_exceptions=()
check_file() {
  local file=$1 target=$2 line path header library
  [ -n "${checked[$file|$target]+x}" ] && return
  checked[$file|$target]=1
  [ -f "$root/$file" ] || return
  while IFS= read -r line; do
    if [[ $line =~ ^#include\ \<(Q[A-Za-z/]*) ]]; then
      is_library "$target" && [ "${kind[$target]:-}" = plain ] &&
        fail "$file ($target, plain) includes the Qt header <${BASH_REMATCH[1]}>"
      continue
    fi
    [[ $line =~ ^#include\ \"([^\"]+)\" ]] || continue
    path=${BASH_REMATCH[1]}
    if [ -f "$root/src/$path" ]; then
      header=src/$path
    elif [ -f "$root/$path" ]; then
      header=$path
    elif [ -f "$root/${file%/*}/$path" ]; then
      header=${file%/*}/$path
    elif [ -f "$root/tests/$path" ]; then
      header=tests/$path
    else
      continue  # generated or from elsewhere
    fi
    library=$(header_owner "$header")
    if [ -z "$library" ]; then
      # A header of the tests or the tools: its includes count as the including target's own.
      [[ $header == src/* ]] && fail "$header: belongs to no library (list it in one's sources)"
      check_file "$header" "$target"
    elif [ "$library" != "$target" ] && [[ " ${links[$target]:-} " != *" $library "* ]]; then
      if grep -qxF "$file $path" <<<"$known_exceptions"; then
        used_exceptions+=("$file $path")
      else
        fail "$file ($target) includes $path of $library, which $target does not link"
      fi
    fi
  done < <(grep -E '^#include ' "$root/$file")
}

for file in "${!owner[@]}"; do check_file "$file" "${owner[$file]}"; done
while IFS= read -r header; do
  header=${header#"$root"/}
  library=$(header_owner "$header")
  [ -n "$library" ] && check_file "$header" "$library"
done < <(find "$root/src" "$root/server" -name '*.h')
while IFS=$'\t' read -r record name file; do
  [ "$record" = S ] && ! is_library "$name" && [[ $file == *.cpp ]] && check_file "$file" "$name"
done < <(
  jq -r '.configurations[0].targets[].jsonFile' "$codemodel" | sed "s#^#$reply/#" |
    xargs jq -r --arg root "$root/" 'select(.type == "EXECUTABLE") | .name as $name |
      .sources[].path | sub("^" + $root; "") | select(test("^(tests|tools|bench|fuzz|server)/"))
      | "S\t\($name)\t\(.)"'
)

while IFS= read -r exception; do
  [ -n "$exception" ] || continue
  printf '%s\n' "${used_exceptions[@]}" | grep -qxF "$exception" ||
    echo "note: the known exception '$exception' is no longer needed; remove it from the list"
done <<<"$known_exceptions"

if [ "$failures" -ne 0 ]; then
  echo "layering: $failures link(s) or include(s) against the order"
  exit 1
fi
echo "layering: ${#targets[@]} targets, every link and include points down"
