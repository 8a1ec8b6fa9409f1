#!/usr/bin/env bash
# Checks quelda-card signature and setup-mail on a sandbox home (QUELDA_ROOT): the printed
# signature, the Thunderbird and Evolution set-ups and their removal, and the refusal while
# Thunderbird holds its profile's lock.
set -u
tool=$1
work=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
check() {  # name, expected, actual
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "  expected: $2"; echo "  actual:   $3"; failures=$((failures + 1)); fi
}
export QUELDA_ROOT=$work/root
unset QUELDA_SERVER_ROOT
# Evolution's composer setting goes to GLib's memory backend: the person's own desktop settings
# are never touched, and the set-up reports that the composer could not be switched.
export GSETTINGS_BACKEND=memory

# The signature, as "Copy signature for web mail" puts it on the clipboard.
html=$("$tool" signature "jo smith" --server http://cards.example --display-name "José")
check "signature starts with the table" '<TABLE><TBODY><TR><TD VALIGN="top">' "$(head -n 1 <<<"$html" | tr -d '\r')"
check "card image is live from the server" 1 "$(grep -c 'IMG SRC="http://cards.example/?bizcard=JOSMITH"' <<<"$html")"
check "hint names the person in UTF-8" 1 "$(grep -c 'ALT="José&#13Click this card' <<<"$html")"
check "plain text" "José|http://cards.example/?info=JOSMITH" "$("$tool" signature "jo smith" --text --replies --server http://cards.example --display-name José | paste -sd'|')"
check "icon" 1 "$("$tool" signature jo --icon | grep -c 'http://127.0.0.1:8617/?icon=JO"')"
"$tool" signature >/dev/null 2>&1; check "signature without a name" 2 "$?"
"$tool" signature jo --remove >/dev/null 2>&1; check "signature takes no --remove" 2 "$?"
"$tool" setup-mail outlook --name jo >/dev/null 2>&1; check "unknown mail program" 2 "$?"
"$tool" setup-mail thunderbird >/dev/null 2>&1; check "setup-mail without a name" 2 "$?"

# Thunderbird: the profile in use under the sandbox home.
profiles=$QUELDA_ROOT/home/.thunderbird
profile=$profiles/ab12.default-esr
mkdir -p "$profile"
printf '[Install4F96D1932A9F858E]\nDefault=ab12.default-esr\nLocked=1\n\n[Profile0]\nName=default-esr\nIsRelative=1\nPath=ab12.default-esr\nDefault=1\n' > "$profiles/profiles.ini"
message=$("$tool" setup-mail thunderbird --name jo 2>&1); status=$?
check "thunderbird without an account" "1|Thunderbird has no e-mail account yet. Set up your e-mail account in Thunderbird, close it, then try again. Profile: $profile" "$status|$message"
printf 'user_pref("mail.identity.id1.fullName", "Jo");\nuser_pref("mail.identity.id1.sig_on_reply", true);\n' > "$profile/prefs.js"
cp "$profile/prefs.js" "$work/before.js"
message=$("$tool" setup-mail thunderbird --name jo --no-replies --server http://cards.example 2>&1); status=$?
check "thunderbird set up" "0|Thunderbird now adds your card to the messages you write." "$status|$message"
check "signature text set" 1 "$(grep -c '^user_pref("mail.identity.id1.htmlSigText", "<HTML>\\r\\n<BR><BR><BR>\\r\\n<TABLE>.*bizcard=JO\\"' "$profile/prefs.js")"
check "no signature on replies" 'user_pref("mail.identity.id1.sig_on_reply", false);' "$(grep sig_on_reply "$profile/prefs.js")"
check "html composing" 'user_pref("mail.identity.id1.compose_html", true);' "$(grep compose_html "$profile/prefs.js")"

# While a process holds the lock of .parentlock, as a running Thunderbird does: refused.
/usr/bin/python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "w"); fcntl.lockf(f, fcntl.LOCK_EX); print("locked", flush=True); time.sleep(60)' \
  "$profile/.parentlock" > "$work/lock.out" &
holder=$!
for _ in $(seq 100); do grep -q locked "$work/lock.out" && break; sleep 0.05; done
cp "$profile/prefs.js" "$work/set.js"
message=$("$tool" setup-mail thunderbird --remove 2>&1); status=$?
check "refused while thunderbird runs" "1|Thunderbird is running. Close Thunderbird, then try again. Profile: $profile" "$status|$message"
check "nothing changed while it runs" "" "$(cmp "$work/set.js" "$profile/prefs.js" 2>&1)"
kill "$holder"; wait "$holder" 2>/dev/null; holder=

message=$("$tool" setup-mail thunderbird --remove --profile "$profile" 2>&1); status=$?
check "thunderbird removed" "0|Thunderbird's signature is back as it was before." "$status|$message"
check "prefs.js as it was" "" "$(cmp "$work/before.js" "$profile/prefs.js" 2>&1)"
message=$("$tool" setup-mail thunderbird --remove 2>&1); status=$?
check "nothing to remove" "1|Your card is not set up in this e-mail program, so there is nothing to remove." "$status|$message"

# Evolution: one mail identity among the sources.
evolution=$QUELDA_ROOT/config/evolution
mkdir -p "$evolution/sources"
printf '[Data Source]\nDisplayName=jo@example.org\nEnabled=true\nParent=\n\n[Mail Identity]\nAddress=jo@example.org\nSignatureUid=none\n' > "$evolution/sources/id1.source"
cp "$evolution/sources/id1.source" "$work/id1.source"
message=$("$tool" setup-mail evolution --name jo 2>&1); status=$?
check "evolution set up, composer note" "0|Evolution now adds your card to the messages you write. Evolution could not be switched to writing messages as HTML: in Evolution, choose Edit > Preferences > Composer Preferences and choose HTML as the format." "$status|$message"
check "identity points at the signature" "SignatureUid=quelda-card-signature" "$(grep SignatureUid "$evolution/sources/id1.source")"
check "signature source" "[Data Source]|DisplayName=Zindral card|Enabled=true|Parent=||[Mail Signature]|MimeType=text/html" "$(paste -sd'|' "$evolution/sources/quelda-card-signature.source")"
check "signature is the page" 1 "$(grep -c '^<IMG SRC="http://127.0.0.1:8617/?bizcard=JO"' "$evolution/signatures/quelda-card-signature" | tr -d '\r')"
message=$("$tool" setup-mail evolution --remove 2>&1); status=$?
check "evolution removed" "0|Evolution's signature is back as it was before." "$status|$message"
check "identity as it was" "" "$(cmp "$work/id1.source" "$evolution/sources/id1.source" 2>&1)"
check "signature files gone" "" "$(ls "$evolution/signatures" "$evolution/sources" | grep quelda)"

[ "$failures" -eq 0 ]
