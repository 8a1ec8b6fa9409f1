#!/usr/bin/env bash
# The manual page of quelda-card shows every usage line that `quelda-card --help` prints, and no
# other, so the page cannot fall behind the tool. Exit code 77: man or col is not installed.
# usage: manual_page_test.sh QUELDA_CARD PAGE
set -u
tool=$1
page=$2
for command in man col; do
  command -v $command >/dev/null || { echo "skipped: $command is not installed"; exit 77; }
done

# The help's usage lines, a wrapped line joined to the one before, blanks squeezed.
help_lines() {
  "$tool" --help 2>&1 | sed 's/^usage: //' |
    awk '/^ *quelda-card / { if (line != "") print line; line = $0; next }
         { line = line " " $0 } END { if (line != "") print line }' |
    tr -s ' ' | sed 's/^ //; s/ $//'
}

# The page's synopsis as man shows it, a line wide enough for any usage line.
synopsis_lines() {
  MANWIDTH=400 man --no-hyphenation --no-justification -l "$page" 2>/dev/null | col -b |
    awk '/^SYNOPSIS/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside && NF' |
    tr -s ' ' | sed 's/^ //; s/ $//'
}

help=$(help_lines)
synopsis=$(synopsis_lines)
[ -n "$help" ] || { echo "FAIL: quelda-card --help printed no usage line"; exit 1; }
missing=$(comm -23 <(sort <<<"$help") <(sort <<<"$synopsis"))
stale=$(comm -13 <(sort <<<"$help") <(sort <<<"$synopsis"))
status=0
if [ -n "$missing" ]; then echo "FAIL: the manual page lacks:"; echo "$missing"; status=1; fi
if [ -n "$stale" ]; then echo "FAIL: the manual page shows what --help does not:"; echo "$stale"; status=1; fi
[ $status -eq 0 ] && echo "ok: $(wc -l <<<"$help") usage lines in the manual page"
exit $status
