#!/usr/bin/env bash
# Checks quelda-card dump and convert on small card files made byte by byte.
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # name, expected, actual
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "  expected: $2"; echo "  actual:   $3"; failures=$((failures + 1)); fi
}
le() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }

# The empty document, version 1000.
{ le 2384597; le 1000; le 0; le 5733298; le 0; le 9132875; } > "$work/empty.ac"
check "empty document" '{"version":1000,"items":[],"objects":[]}' "$("$tool" dump "$work/empty.ac")"

# One item with a Windows-1252 text, one object with a font and a clear brush.
{ le 2384597; le 2000; le 1; le 4; le 6; printf 'Jos\xe9 "'
  le 5733298; le 1
  le 1; le 10; le 20; le 30; le 40; le 0; le 1; le 0; le 0; le 1; le 3; printf 'a\\b'
  le 1; le 0; le 255; le -13; le 2; le 96; le 10; le 1; le 0; le 0; le 0; le 5; printf 'Arial'
  le 1; le 65280; le 1
  le 0
  le 9132875; } > "$work/card.ac"
expected='{"version":2000,"items":[{"id":4,"text":"José \""}],"objects":[{"id":1,"left":10,"top":20,"width":30,"height":40,"colour":0,"placed":true,"tagShown":false,"selected":false,"hidden":true,"text":"a\\b","font":{"face":"Arial","size":10,"height":-13,"colour":255,"charset":0,"pitch":2,"pixelsPerInch":96,"bold":true,"italic":false,"underline":false,"strikeOut":false},"brush":{"colour":65280,"style":1},"picture":null}]}'
check "dump of a card" "$expected" "$("$tool" dump "$work/card.ac")"

# Convert keeps the document; the template drops the personal item and the line text.
"$tool" convert "$work/card.ac" "$work/copy.ac" --as document
check "convert to document is byte-identical" "$(od -An -tx1 "$work/card.ac")" "$(od -An -tx1 "$work/copy.ac")"
"$tool" convert "$work/card.ac" "$work/card.at" --as template
check "template drops personal data" '{"version":2000,"items":[],"objects":[{"id":1,"left":10,"top":20,"width":30,"height":40,"colour":0,"placed":true,"tagShown":false,"selected":false,"hidden":true,"text":"","font":{"face":"Arial","size":10,"height":-13,"colour":255,"charset":0,"pitch":2,"pixelsPerInch":96,"bold":true,"italic":false,"underline":false,"strikeOut":false},"brush":{"colour":65280,"style":1},"picture":null}]}' "$("$tool" dump "$work/card.at")"

# A damaged file: exit 1 and the message on standard error.
head -c 30 "$work/card.ac" > "$work/short.ac"
message=$("$tool" dump "$work/short.ac" 2>&1 >/dev/null); status=$?
check "damaged file status" 1 "$status"
check "damaged file message" "Unable to open the file. Either a wrong type or a damaged file." "$message"
"$tool" dump "$work/missing.ac" 2>/dev/null; check "missing file status" 1 "$?"
"$tool" convert "$work/card.ac" "$work/x.ac" --as picture 2>/dev/null; check "unknown variant" 2 "$?"

# Texts and credentials.
check "text 137" "Unable to open the file. Either a wrong type or a damaged file." "$("$tool" text 137)"
check "text 0 is the edition's name" "Zindral" "$("$tool" text 0)"
check "texts export starts with text 0" "0=Zindral" "$("$tool" texts | head -n 1 | tr -d '\r')"
english=$(cd "$(dirname "$0")/../../src/text" && pwd)/English.txt
check "texts export has every line" "$(wc -l < "$english")" "$("$tool" texts | wc -l)"

# The country list, "code<TAB>name" a line, the same as the table the country test reads.
countries=$(cd "$(dirname "$0")/../text" && pwd)/country_names.tsv
check "countries match the published list" "" "$("$tool" countries | diff - "$countries")"
encoded=$("$tool" credential encode "sécret pass" JOSMITH)
check "credential is upper-case hexadecimal" "" "$(printf %s "$encoded" | tr -d 0-9A-F)"
check "credential round trip" "sécret pass" "$("$tool" credential decode "$encoded" JOSMITH)"
lower=$(printf %s "$encoded" | tr A-F a-f)
check "lower-case credential decodes" "sécret pass" "$("$tool" credential decode "$lower" JOSMITH)"

# A new card: default labels and layout, in the chosen units.
"$tool" new "$work/new.ac" --units mm 2>/dev/null
dump=$("$tool" dump "$work/new.ac")
check "new card is millimetres" 1 "$(grep -c '"id":901,[^}]*"text":"12,10,321,208"' <<<"$dump")"
check "new card phone tag" 1 "$(grep -c '"id":36,[^}]*"hidden":true,"text":"Phone"' <<<"$dump")"
"$tool" new "$work/new-in.ac" 2>/dev/null
check "new card defaults to inches" 1 "$("$tool" dump "$work/new-in.ac" | grep -c '"text":"12,10,336,192"')"

# Rendering, stamping and rescaling, checked with an independent reader.
"$tool" render "$work/new.ac" "$work/card.gif" 2>/dev/null
check "render GIF" "GIF 321x208" "$(identify -format '%m %wx%h' "$work/card.gif")"
"$tool" render "$work/new.ac" "$work/card.JPEG" 2>/dev/null
check "render JPEG" "JPEG 321x208" "$(identify -format '%m %wx%h' "$work/card.JPEG")"
"$tool" render "$work/new.ac" "$work/card.png" 2>/dev/null
check "render PNG" "PNG 321x208" "$(identify -format '%m %wx%h' "$work/card.png")"
message=$("$tool" render "$work/new.ac" "$work/card.tif" 2>&1 >/dev/null | grep -v QStandardPaths); status=$?
check "render to tif is refused" "Problem while exporting the file. Please check the file. $work/card.tif" "$message"
[ -e "$work/card.tif" ] && check "nothing written for tif" absent present
"$tool" stamp "$work/card.gif" "$work/stamped.gif" "jo smith" 127.0.0.1
check "stamp keeps the size" "321x208" "$(identify -format '%wx%h' "$work/stamped.gif")"
"$tool" rescale "$work/card.JPEG" "$work/half.bmp" 160 104 5
check "rescale" "BMP 160x104" "$(identify -format '%m %wx%h' "$work/half.bmp" | sed 's/BMP3/BMP/')"
"$tool" rescale "$work/card.JPEG" "$work/half.bmp" 160 104 9 2>/dev/null; check "unknown method" 2 "$?"

# Deploying to a plain-HTTP server that is not this computer: without --allow-http the question
# whether credentials may travel unencrypted is answered No, nothing is sent, and the tool says why.
"$tool" deploy "$work/new-in.ac" --server http://cards.example.invalid/ --name johndoe \
  --password secretx >"$work/deploy.out" 2>"$work/deploy.err"
check "deploy without consent fails" 1 "$?"
check "deploy without consent sends nothing" 0 "$(grep -c '^sending' "$work/deploy.out")"
check "deploy without consent says why" 1 "$(grep -c 'would travel unencrypted' "$work/deploy.err")"

# A sheet of cards as PDF at 600 dpi, with the print settings of a registry of its own.
if command -v pdftocairo >/dev/null; then
  export QUELDA_ROOT="$work/root"
  "$tool" print "$work/new-in.ac" "$work/sheet.pdf" --outlines --crop-marks 2>/dev/null
  check "print writes a PDF" 0 "$?"
  pdftocairo -r 600 -antialias none -singlefile -png "$work/sheet.pdf" "$work/sheet"
  check "sheet is US Letter at 600 dpi" "5100x6600" "$(identify -format '%wx%h' "$work/sheet.png")"
  pixel() { convert "$work/sheet.png" -format "%[pixel:p{$1,$2}]" info:; }
  check "outline of the last card" "srgb(0,0,0)" "$(pixel 4650 6000)"
  check "inside the last card" "srgb(255,255,255)" "$(pixel 4640 6000)"
  check "crop mark in the left margin" "srgb(0,0,0)" "$(pixel 40 300)"
  "$tool" print "$work/new-in.ac" "$work/single.pdf" --single --outlines 2>/dev/null
  pdftocairo -r 600 -antialias none -singlefile -png "$work/single.pdf" "$work/sheet"
  check "single card has no second card" "srgb(255,255,255)" "$(pixel 4650 900)"
  "$tool" print "$work/short.ac" "$work/bad.pdf" 2>/dev/null; check "damaged card" 1 "$?"
  "$tool" print "$work/new-in.ac" "$work/x.pdf" --text-only --graphics-only 2>/dev/null
  check "one pass at a time" 2 "$?"
  "$tool" print "$work/new-in.ac" "$work/missing/x.pdf" 2>/dev/null; check "unwritable PDF" 1 "$?"
  unset QUELDA_ROOT
else
  echo "skipped: quelda-card print (pdftocairo from poppler-utils is not installed)"
  print_skipped=1
fi

[ "$failures" -eq 0 ] || exit 1
# CTest reports this code as a skip (SKIP_RETURN_CODE): the print checks did not run.
[ -z "${print_skipped:-}" ] || exit 77
