#!/usr/bin/env bash
# "quelda -install" and "quelda -uninstall" in a sandbox home, without a display: they open no
# window (there is none to open), report on the standard streams, end with 0 when everything was
# done and 1 otherwise, and the uninstall leaves no file of the install behind. Run once with none
# of the desktop's helper commands and once with them where they are installed.
# usage: install_start_test.sh QUELDA
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # name, expected, actual
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "  expected: $2"; echo "  actual:   $3"; failures=$((failures + 1)); fi
}

# Runs the program in the sandbox HOME with the given PATH; its streams go to $work/out, err.
run() {  # home, path, switch
  env -i "HOME=$1" "XDG_RUNTIME_DIR=$1/run" "PATH=$2" "$program" "$3" >"$work/out" 2>"$work/err"
}
# The files below a home, but for the settings store (which keeps the print settings).
files_below() { (cd "$1" && find . -type f ! -path './.config/quelda/registry.sqlite3' | sort); }

for tools in none desktop; do
  home=$work/$tools
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  path=$work/no-commands
  if [ $tools = desktop ]; then
    command -v xdg-mime >/dev/null || { echo "skipped: xdg-mime is not installed"; continue; }
    path=/usr/bin:/bin
  fi

  run "$home" "$path" -install
  check "$tools: install exit code" 0 $?
  check "$tools: install says so" "Zindral is installed." "$(tail -n1 "$work/out")"
  check "$tools: install errors" "" "$(cat "$work/err")"
  entry=$(sed -n 's/^Exec=//p' "$home/.local/share/applications/quelda-template.desktop")
  check "$tools: the template entry starts the installed copy" \
    "\"$home/.local/share/quelda/drive_c/Program Files/Ostrevik Systems/Zindral/quelda\" -template %f" "$entry"
  if [ $tools = desktop ]; then
    check "$tools: templates default" "quelda-template.desktop" \
      "$(env -i "HOME=$home" PATH=/usr/bin:/bin xdg-mime query default application/x-quelda-template)"
    check "$tools: cards default" "quelda.desktop" \
      "$(env -i "HOME=$home" PATH=/usr/bin:/bin xdg-mime query default application/x-quelda)"
  else
    grep -q '^application/x-quelda-template=quelda-template.desktop' "$home/.config/mimeapps.list" ||
      { echo "FAIL: $tools: mimeapps.list has no template default"; failures=$((failures + 1)); }
  fi

  run "$home" "$path" -uninstall
  check "$tools: uninstall exit code" 0 $?
  check "$tools: uninstall says so" "Zindral software has been uninstalled." "$(tail -n1 "$work/out")"
  check "$tools: uninstall errors" "" "$(cat "$work/err")"
  check "$tools: files left after uninstall" "" "$(files_below "$home")"
done

# An uninstall that cannot remove everything says what is left, on standard error, and fails.
home=$work/blocked
mkdir -p "$home/run"
chmod 700 "$home/run"
run "$home" "$work/no-commands" -install
check "blocked: install exit code" 0 $?
rm "$home/.local/share/applications/quelda.desktop"
mkdir -p "$home/.local/share/applications/quelda.desktop/inside"
run "$home" "$work/no-commands" -uninstall
check "blocked: uninstall exit code" 1 $?
check "blocked: uninstall heading" "Zindral could not be removed completely:" "$(head -n1 "$work/err")"
grep -q "^Still there: $home/.local/share/applications/quelda.desktop$" "$work/err" ||
  { echo "FAIL: blocked: the leftover is not named"; cat "$work/err"; failures=$((failures + 1)); }
check "blocked: no success on standard output" "" "$(grep uninstalled "$work/out")"

# An install that cannot put the program in place fails and registers nothing.
home=$work/nofolder
mkdir -p "$home/run" "$home/.local/share/quelda/drive_c/Program Files"
chmod 700 "$home/run"
echo "in the way" >"$home/.local/share/quelda/drive_c/Program Files/Ostrevik Systems"
run "$home" "$work/no-commands" -install
check "no folder: install exit code" 1 $?
check "no folder: install heading" "Zindral could not be installed:" "$(head -n1 "$work/err")"
check "no folder: nothing registered" "" "$(ls "$home/.local/share/applications" 2>/dev/null; ls "$home/.config/mimeapps.list" 2>/dev/null)"

[ $failures -eq 0 ] && echo "all install start checks passed"
exit $((failures > 0))
