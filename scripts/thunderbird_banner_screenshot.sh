#!/usr/bin/env bash
# Walks a banner from design to a reader's mail program under Xvfb and keeps the picture:
# a card deployed from the program (sign in, Step 2), a banner designed (File > New > Banner Ad)
# and deployed from Banner Ad > Deploy with its destination, the mail set-up for Thunderbird run
# from Step 3 in a sandbox home with a Thunderbird profile made there, and Thunderbird's compose
# window showing the card with the banner beside it: docs/thunderbird-banner.png.
# usage: thunderbird_banner_screenshot.sh [BUILD_DIR] [OUT_FILE]
# PORT (8633) and DISPLAY_NUMBER (83) choose the server's port and the X display. The clicks are
# made where the windows stand on a 1280x900 screen without a window manager.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
out=${2:-$here/../docs/thunderbird-banner.png}
port=${PORT:-8633}
display=:${DISPLAY_NUMBER:-83}
work=$(mktemp -d /tmp/quelda-banner-walk.XXXXXX)
root=http://127.0.0.1:$port/
pids=()
fail() { import -window root "${out%.png}-failed.png" 2>/dev/null || true; echo "$1" >&2; exit 1; }
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

# The program's home is QUELDA_ROOT/home; Thunderbird's profile goes there.
home=$work/root/home
profile=$home/.thunderbird/walk.default
mkdir -p "$work/run" "$work/data" "$home/Documents" "$profile"
chmod 700 "$work/run"
cat > "$home/.thunderbird/profiles.ini" <<'INI'
[Profile0]
Name=default
IsRelative=1
Path=walk.default
Default=1

[General]
StartWithLastProfile=1
Version=2
INI
# One mail account with one identity that never fetches mail, and no first-run pages.
cat > "$profile/prefs.js" <<'PREFS'
user_pref("mail.accountmanager.accounts", "account1,account2");
user_pref("mail.accountmanager.defaultaccount", "account1");
user_pref("mail.accountmanager.localfoldersserver", "server2");
user_pref("mail.account.account1.identities", "id1");
user_pref("mail.account.account1.server", "server1");
user_pref("mail.account.account2.server", "server2");
user_pref("mail.identity.id1.fullName", "Margaret Hollingsworth");
user_pref("mail.identity.id1.useremail", "margaret@northwind.example");
user_pref("mail.identity.id1.valid", true);
user_pref("mail.server.server1.hostname", "127.0.0.1");
user_pref("mail.server.server1.name", "margaret@northwind.example");
user_pref("mail.server.server1.type", "pop3");
user_pref("mail.server.server1.userName", "margaret");
user_pref("mail.server.server1.login_at_startup", false);
user_pref("mail.server.server1.check_new_mail", false);
user_pref("mail.server.server2.hostname", "Local Folders");
user_pref("mail.server.server2.name", "Local Folders");
user_pref("mail.server.server2.type", "none");
user_pref("mail.server.server2.userName", "nobody");
user_pref("mail.shell.checkDefaultClient", false);
user_pref("mail.provider.enabled", false);
user_pref("mailnews.start_page.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("app.update.enabled", false);
PREFS

"$build/server/quelda-server" --listen "127.0.0.1:$port" --root "$root" --data "$work/data" \
  > "$work/server.log" 2>&1 &
pids+=($!)
Xvfb "$display" -screen 0 1280x900x24 > "$work/xvfb.log" 2>&1 &
pids+=($!)
export HOME=$home XDG_RUNTIME_DIR=$work/run QUELDA_ROOT=$work/root DISPLAY=$display
export QUELDA_SERVER_ROOT=$root QUELDA_WEBSITE_ROOT=$root
for _ in $(seq 50); do curl -sf "${root}?page=1200" > /dev/null && break; sleep 0.2; done

# The account, and the person's card in the plain design.
printf '%s\r\n' \
  'First Name,Last Name,Professional Title,Company,Phone,E-mail,Web Site,City,State,Zip Code' \
  'Margaret,Hollingsworth,Director of Operations,Northwind Logistics Ltd,+1 503 555 0147,margaret@northwind.example,www.northwind.example,Portland,OR,97205' \
  > "$work/people.csv"
curl -sf -o "$work/classic.at" "${root}?gallery=classic"
"$build/tools/quelda-card" merge "$work/classic.at" "$work/people.csv" "$work/cards" > /dev/null
# The account is made by the command-line tool (it registers and deploys a first time); the
# program then signs in to it and deploys the card again from Step 2.
"$build/tools/quelda-card" deploy "$work/cards/0001.ac" --server "$root" --name margaret \
  --password secret77 --register --allow-http > /dev/null

"$build/src/shell/quelda" -open "$work/cards/0001.ac" > "$work/program.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool search --name '^Zindral - ' > /dev/null 2>&1 && break; sleep 0.2; done
sleep 2
at() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
typed() { xdotool type --delay 25 "$1"; sleep 0.5; }
drag() { xdotool mousemove "$1" "$2" sleep 0.3 mousedown 1 sleep 0.3 mousemove "$3" "$4" \
           sleep 0.3 mousemove "$5" "$6" sleep 0.3 mouseup 1; sleep 0.7; }
pick() { at "$1" "$2" 0.7; [ -n "${5:-}" ] && { typed "$5"; xdotool key Return; sleep 0.7; return; }
         at "$3" "$4" 0.7; }

# Step 1 and Step 2 of page two: sign in, deploy.
at 820 708 2                                     # Deploy: page two
at 369 253 2                                     # Sign in to an existing account...
at 693 400 0.3; typed margaret; at 693 429 0.3; typed secret77
at 560 500 3                                     # Sign In
at 369 274 3                                     # Deploy the card: the deploy options
at 315 623 5                                     # Deploy the card

# The banner: two lines, placed, sized and coloured on page one.
at 256 159; xdotool mousemove 290 181 sleep 0.8 mousemove 440 181 sleep 0.5; at 465 225 2
at 570 624                                       # close the banner help shown the first time
at 390 218 0.5; typed "Spring freight sale: 20% off"; xdotool key Return
typed "Book by 30 April at northwind.example"; xdotool key Return; sleep 1
drag 800 277 760 330 700 400
drag 630 277 640 320 650 340
pick 702 236 0 0 16; pick 870 236 855 268; pick 780 236 768 351     # 16 points, bold, teal
at 700 400 0.5
pick 702 236 0 0 11; pick 780 236 770 319                           # 11 points, navy

# Banner Ad > Deploy with the destination.
at 676 159; at 688 203 2
at 722 404 0.3; typed "www.northwind.example/spring"
at 341 550 5
curl -sf -o /dev/null "${root}?banner=MARGARET" || fail "the banner was not deployed"

# Step 3: Thunderbird's set-up from the e-mail program page.
# Page two is reached through Deploy, whose card deploy window is cancelled.
at 720 708 1; at 842 708 2; at 447 623 1.5
at 369 325 2                                     # Modify settings of Step 3
at 528 200 1; at 623 416 3                       # Thunderbird, Modify settings
at 764 450 3                                     # Yes: set it up with the server on this computer
grep -q 'banner=MARGARET' "$profile/prefs.js" || fail "Thunderbird was not set up"

thunderbird --no-remote --profile "$profile" \
  -compose "to=friend@example.org,subject=Spring freight offer" > "$work/thunderbird.log" 2>&1 &
pids+=($!)
compose=
for _ in $(seq 120); do
  compose=$(xdotool search --name '^Write: ' 2>/dev/null | head -1) && [ -n "$compose" ] && break
  sleep 0.5
done
[ -n "$compose" ] || fail "Thunderbird's compose window did not appear"
sleep 8                                          # the card and the banner load from the server
import -window "$compose" "$out"
echo "screenshot in $out"
