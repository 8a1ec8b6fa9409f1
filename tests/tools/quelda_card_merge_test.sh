#!/usr/bin/env bash
# Checks quelda-card merge: a sheet with a byte-order mark, CRLF line ends, quoted fields and a
# few bad rows gives a card for each good row in the template's design, the bad rows reported one
# line each, and the exit status tells which case it was.
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # name, expected, actual
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "  expected: $2"; echo "  actual:   $3"; failures=$((failures + 1)); fi
}
export QUELDA_ROOT=$work/root
# The tool's own lines on standard error, without Qt's remarks about the environment.
errors() { grep -v '^QStandardPaths' "$1"; }
# The text of one object of a card, from its dump.
object_text() {
  "$tool" dump "$1" | python3 -c 'import json, sys
print(next(o["text"] for o in json.load(sys.stdin)["objects"] if o["id"] == int(sys.argv[1])))' "$2"
}

"$tool" new "$work/card.ac" 2>/dev/null
"$tool" convert "$work/card.ac" "$work/design.at" --as template

printf '\xef\xbb\xbfFirst Name,Last Name,Company,Phone,city,State,Zip Code\r\n' > "$work/people.csv"
printf 'Jo,Smith,"Smith, Sons & ""Co""",555 0101,Springfield,IL,62701\r\n' >> "$work/people.csv"
printf 'Ren\xc3\xa9,M\xc3\xbcller,"Two\r\nlines",,\r\n' >> "$work/people.csv"
printf '\xce\xa9mega,Smith\r\n' >> "$work/people.csv"
printf 'Jo,Smith,A,B,C,D,E,F\r\n' >> "$work/people.csv"
printf 'Kim,Lee\r\n' >> "$work/people.csv"
printf 'Al,"never closed\r\n' >> "$work/people.csv"

"$tool" merge "$work/design.at" "$work/people.csv" "$work/out" 2>"$work/err"
check "some rows refused: status 1" 1 "$?"
check "refusals, one line each" "line 5: column \"First Name\": the character \"Ω\" (U+03A9) is not in the card's code page
line 6: 8 fields, but the header names 7 columns
line 8: a quoted field is not closed" "$(errors "$work/err")"
check "the good rows are written under their numbers" "0001.ac 0002.ac 0005.ac" "$(cd "$work/out" && echo *)"
check "name line from the row" "Jo Smith" "$(object_text "$work/out/0001.ac" 1)"
check "quoted company" 'Smith, Sons & "Co"' "$(object_text "$work/out/0001.ac" 7)"
check "city line" "Springfield, IL 62701" "$(object_text "$work/out/0001.ac" 18)"
check "in the code page of the card" "René Müller" "$(object_text "$work/out/0002.ac" 1)"
check "design kept" "1" "$("$tool" dump "$work/out/0005.ac" | grep -c '"id":1,"left":100,')"

"$tool" merge "$work/design.at" "$work/people.csv" "$work/lossy" --lossy --render gif 2>"$work/err"
check "lossy still refuses malformed rows" 1 "$?"
check "lossy writes the character as ?" "?mega Smith" "$(object_text "$work/lossy/0003.ac" 1)"
check "card images beside the cards" "GIF89a" "$(head -c 6 "$work/lossy/0001.gif")"
check "no progress line off a terminal" 2 "$(errors "$work/err" | wc -l)"

printf 'First Name\nJo\nKim\n' > "$work/good.csv"
"$tool" merge "$work/design.at" "$work/good.csv" "$work/good" --render png 2>"$work/err"
check "every row written: status 0" 0 "$?"
check "PNG images" "0001.ac 0001.png 0002.ac 0002.png" "$(cd "$work/good" && echo *)"

printf 'First Name,Fone\nJo,555\n' > "$work/header.csv"
"$tool" merge "$work/design.at" "$work/header.csv" "$work/none" 2>"$work/err"
check "unknown header: status 2" 2 "$?"
check "unknown header message" 'line 1: column 2 ("Fone") names no information item' "$(errors "$work/err")"
check "nothing written for a refused header" "" "$(ls "$work/none" 2>/dev/null)"

head -c 20 "$work/design.at" > "$work/cut.at"
"$tool" merge "$work/cut.at" "$work/good.csv" "$work/cut" 2>/dev/null; check "damaged template: status 2" 2 "$?"
"$tool" merge "$work/design.at" "$work/missing.csv" "$work/cut" 2>/dev/null; check "missing sheet: status 2" 2 "$?"
"$tool" merge "$work/design.at" "$work/good.csv" 2>/dev/null; check "no output folder: usage" 2 "$?"
"$tool" merge "$work/design.at" "$work/good.csv" "$work/x" --render jpg 2>/dev/null; check "gif or png only" 2 "$?"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
