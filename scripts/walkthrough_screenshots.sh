#!/usr/bin/env bash
# Walks the program under Xvfb as a person would and keeps screenshots in docs/screenshots/:
#  - a real card (name, title, company, phone, e-mail, web, city) with each gallery design that the
#    server offers, handed to the running program with -template: template-applied-NAME.png;
#  - the introduction and the two tutorials stepped through: help-introduction-NN.png,
#    help-tutorial-design-NN.png, help-tutorial-email-NN.png.
# usage: walkthrough_screenshots.sh [BUILD_DIR] [OUT_DIR]
# PORT (8633) and DISPLAY_NUMBER (83) choose the server's port and the X display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
out=$(mkdir -p "${2:-$here/../docs/screenshots}" && cd "${2:-$here/../docs/screenshots}" && pwd)
port=${PORT:-8633}
display=:${DISPLAY_NUMBER:-83}
work=$(mktemp -d /tmp/quelda-walk.XXXXXX)
root=http://127.0.0.1:$port/
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/home" "$work/run" "$work/root/home/Documents" "$work/data" "$work/designs"
chmod 700 "$work/run"
"$build/server/quelda-server" --listen "127.0.0.1:$port" --root "$root" --data "$work/data" \
  > "$work/server.log" 2>&1 &
pids+=($!)
Xvfb "$display" -screen 0 1280x900x24 > "$work/xvfb.log" 2>&1 &
pids+=($!)
export HOME=$work/home XDG_RUNTIME_DIR=$work/run QUELDA_ROOT=$work/root DISPLAY=$display
export QUELDA_SERVER_ROOT=$root QUELDA_WEBSITE_ROOT=$root
for _ in $(seq 50); do curl -sf "${root}?page=1200" > "$work/gallery.html" && break; sleep 0.2; done

# The person's card: one row of a sheet, filled into the plain design.
designs=$(grep -o 'href="?gallery=[^"]*"' "$work/gallery.html" | sed -e 's/.*=//' -e 's/"$//')
for design in $designs; do curl -sf -o "$work/designs/$design.at" "${root}?gallery=$design"; done
printf '%s\r\n' \
  'First Name,Last Name,Professional Title,Company,Phone,E-mail,Web Site,City,State,Zip Code' \
  'Margaret,Hollingsworth,Director of Operations,Northwind Logistics Ltd,+1 503 555 0147,margaret@northwind.example,www.northwind.example,Portland,OR,97205' \
  > "$work/people.csv"
"$build/tools/quelda-card" merge "$work/designs/classic.at" "$work/people.csv" "$work/cards" > /dev/null

"$build/src/shell/quelda" -open "$work/cards/0001.ac" > "$work/program.log" 2>&1 &
pids+=($!)
main=
for _ in $(seq 50); do
  main=$(xdotool search --name '^Zindral - ' 2>/dev/null | head -1) && [ -n "$main" ] && break
  sleep 0.2
done
[ -n "$main" ] || { echo "the program's window did not appear" >&2; exit 1; }
sleep 1
read -r mx my < <(xdotool getwindowgeometry "$main" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')

# Answers No to "Do you want to save changes?" when it comes.
answer_no() {
  local dialog
  for dialog in $(xdotool search --name '^Zindral$' 2>/dev/null); do
    if xdotool getwindowgeometry "$dialog" | grep -q 'Geometry: [0-9]\{3\}x'; then
      xdotool windowfocus --sync "$dialog" key alt+n
    fi
  done
}

for design in $designs; do
  "$build/src/shell/quelda" -template "$work/designs/$design.at"
  sleep 1.5
  answer_no
  sleep 1.5
  import -window "$main" "$out/template-applied-$design.png"
done

# The help windows: menus are clicked where they stand in the main window.
click() { xdotool mousemove $((mx + $1)) $((my + $2)) click 1; sleep 1; }
help_window() { xdotool search --name "$1" 2>/dev/null | tail -1; }
step_through() {  # window name, file prefix, pages to keep, x of Next and of the last button
  local name=$1 prefix=$2 keep=$3 next=$4 close=$5 window page=1 last
  window=$(help_window "$name")
  [ -n "$window" ] || { echo "no window named $name" >&2; exit 1; }
  last=$(echo "$keep" | tr ' ' '\n' | sort -n | tail -1)
  while [ "$page" -le "$last" ]; do
    sleep 1
    if echo " $keep " | grep -q " $page "; then
      import -window "$window" "$out/$prefix-$(printf %02d "$page").png"
    fi
    read -r wx wy < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
    xdotool mousemove $((wx + next)) $((wy + 494)) click 1
    page=$((page + 1))
  done
  xdotool mousemove $((wx + close)) $((wy + 494)) click 1  # close
  sleep 1
}
click 488 9; click 535 31                                    # Help > Introduction
step_through 'Help -- Introduction' help-introduction '1 2 3 4 8 9 11' 210 327
click 488 9; click 515 75; click 670 75                      # Help > Tutorial > Design and Graphics
step_through '^Tutorial' help-tutorial-design '1 2 3 4 5 8' 240 336
click 488 9; click 515 75; click 670 97                      # Help > Tutorial > Email Functionality
step_through '^Tutorial' help-tutorial-email '1 2 3 5 7' 240 336
echo "screenshots in $out"
