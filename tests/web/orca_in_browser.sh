#!/bin/bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a game of the build for web browsers in a browser, Chromium or Firefox,
# shown on a screen, with
# the keys alone under the Orca screen reader, as a child who cannot see the screen
# would, and checks what Orca said: the name asked and the name typed, the greeting,
# each number as Up and Down reach it in the list, the score after a right and after
# a wrong drop, the wrong drop's box, the time left on T, and the goodbye after
# Alt+X, and the page's own goodbye at the end. Every key is pressed as a keyboard
# presses it and timed to the screen's first change after it and to Orca's answer,
# with the limits of the desktop's test (tests/smoke/orca.sh): 0.5 s and 3 s; the
# spread of both and what Orca said are printed. The session is the script's own, as
# the desktop's test has it: an X server with openbox, a D-Bus session bus whose
# accessibility bus Orca starts, PulseAudio, and speech-dispatcher speaking through
# it; the site is served as packaging/web/serve.py serves it, on 127.0.0.1.
# Usage: orca_in_browser.sh chromium|firefox SITE_FOLDER PRESS_KEY
#   PRESS_KEY  the smoke_press_key helper (tests/smoke/PressKey.cpp)
set -euo pipefail

engine=$1
site=$2
press_key=$3
name=Pia
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
source "$source/scripts/private-session.sh"
tag=orca_in_$engine
source "$source/scripts/orca-session.sh"
trap 'stop_orca; end_session' EXIT
trap 'exit 1' INT TERM

fail() {
    echo "$tag: $*" >&2
    tell_what_orca_said
    [ -f "$work/browser.log" ] && grep -i -E 'error|fatal' "$work/browser.log" | tail -n 20 \
        | sed "s/^/$engine: /" >&2
    exit 1
}

[ -f "$site/index.html" ] || fail "$site holds no site"
case $engine in
    chromium) browser=chromium ;;
    firefox) browser=$(command -v firefox-esr || command -v firefox || echo firefox) ;;
    *) fail "no engine $engine: chromium or firefox" ;;
esac
command -v "$browser" >/dev/null || fail "$engine is not installed (scripts/install-deps.sh browser)"
start_x_server
start_session_bus
# Orca speaks of the window that is active, which takes a window manager.
start_openbox || fail "openbox did not start: $(cat "$work/openbox.log")"
start_sound_server orca || fail "no PulseAudio server for speech-dispatcher: $(cat "$work/pulse.log")"

# Every setting, the browser's profile and the record stay in the scratch folder.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export GSETTINGS_BACKEND=memory
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
start_orca

# The site, served as serve.py serves it, on a port of its own.
python3 -u "$source/packaging/web/serve.py" --port 0 "$site" >"$work/serve.log" 2>&1 &
background+=($!)
for _ in $(seq 100); do
    port=$(sed -n 's|^Serving .* at http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/serve.log")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || fail "the site is not served: $(cat "$work/serve.log")"

# The browser as a player has it, a window on the screen, with a fresh profile and
# nothing that calls the network (as tests/web/browsers.py starts it), nor a bar
# that offers to translate the Italian page.
page="http://127.0.0.1:$port/index.html"
mkdir -p "$work/profile/Default"
if [ "$engine" = chromium ]; then
    # As root it runs without its sandbox. It gives a screen reader its pages'
    # accessibility once one asks on the accessibility bus; here from its start, as
    # with a screen reader already running.
    sandbox=()
    [ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
    echo '{"translate": {"enabled": false}}' >"$work/profile/Default/Preferences"
    chromium "${sandbox[@]}" --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --disable-default-apps --password-store=basic \
        --force-renderer-accessibility --user-data-dir="$work/profile" \
        --window-position=0,0 --window-size=1024,768 "$page" >"$work/browser.log" 2>&1 &
else
    # Firefox gives a screen reader its pages where the desktop says one is wanted:
    # GNOME_ACCESSIBILITY, which a GNOME session sets when its screen reader is on.
    # Nor a tab of its own beside the page's on a first start (its welcome, its
    # privacy notice), nor the new tab's page that it loads ahead, unseen, which
    # Orca would read and take the keys for.
    cat >"$work/profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.startup.page", 0);
user_pref("browser.startup.firstrunSkipsHomepage", true);
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.newtab.preload", false);
user_pref("browser.newtabpage.enabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("browser.translations.automaticallyPopup", false);
user_pref("browser.translations.enable", false);
user_pref("dom.storageManager.prompt.testing", true);
user_pref("dom.storageManager.prompt.testing.allow", true);
PREFS
    GNOME_ACCESSIBILITY=1 "$browser" --no-remote --new-instance --profile "$work/profile" \
        --width 1024 --height 768 "$page" >"$work/browser.log" 2>&1 &
fi
background+=($!)

# Orca's last event of the page's load, once it has handled the load's end:
# Debian 12's Orca (43) now and then handles the load's two busy events, its start
# and its end, swapped, when the browser sends them together (as Chromium does), and
# then takes the page for one still loading and passes over all the page shows.
last_load_event() {
    for _ in $(seq 100); do
        grep -a -q 'Dequeued document:load-complete \[document web' "$work/orca.log" && break
        sleep 0.1
    done
    # The swapped event comes just after the load's end.
    sleep 0.5
    grep -a -E 'Dequeued (object:state-changed:busy|document:load-complete) \[document web' \
        "$work/orca.log" | tail -n 1 | sed 's/^[0-9:.]* - //' || true
}

# The name dialog: its question, read once the page has put it in the window. A
# first start compiles the program, long on a busy machine. Where Orca took the page
# for one still loading, the try ends here.
await 'Come ti chiami\?' 900
last_load=$(last_load_event)
[[ "$last_load" != *'state-changed:busy'*'(1,0,0)'* ]] \
    || fail "Orca takes the page for one still loading (its last event of the load: $last_load)"
xdotool type --delay 50 "$name"
# Each letter as it is typed. (Orca may read the whole field too, but when it does
# depends on when the page's mirror of the field catches up with the typing.)
for letter in $(grep -o . <<<"$name"); do
    await "^$letter ?$"
done
xdotool key Return
await "$name vediamo se sei un vero campione"
xdotool key Return
await 'Numeri da smistare'
# The list's entry and the modes that Orca names as the focus arrives: all it
# says until it falls silent for a second and a half is taken, so that a key's
# answer is what it says after that key.
for _ in $(seq 100); do
    said_so_far=$(transcript | wc -l)
    sleep 1.5
    [ "$(transcript | wc -l)" -ne "$said_so_far" ] || break
done
heard=$(transcript | wc -l)

# The clock's own changes, which tell nothing of the keys.
watch_ticking 2500

# Presses a key as press does, after passing over all that Orca said before it,
# such as the rest of a box that the key closes.
press_anew() {
    heard=$(transcript | wc -l)
    press "$@"
}

# Whether Orca read the number given from the list itself: its focus went to the
# list's entry with that number, not only to what the page's live region says.
read_from_list() {
    local moved
    moved=$(grep -a -E -o '[Ll]ocus ?[Oo]f ?[Ff]ocus from .* to \[[^]]*\]' "$work/orca.log" \
        | tail -n 1 | sed 's/.* to //')
    [[ "$moved" =~ ^\[(list item|option)\ \|\ $1\]$ ]] \
        || fail "Orca said $1 but did not read it from the list: its focus is on ${moved:-nothing}"
}

# Down moves to a number and Up back to the one before, each read from the list.
number='^[0-9]+\.?$'
press_anew Down
await "$number"
moved=${said%.}
read_from_list "$moved"
pause
press_anew Up
await "$number"
first=${said%.}
read_from_list "$first"
[ "$first" != "$moved" ] || fail "Down and Up both said $first"

# A right drop: Left takes odd numbers, Right even ones. The next number comes,
# then the score.
pause
press_anew "$(right_key "$first")"
await '^Punti realizzati'
[[ "$said" =~ ^'Punti realizzati: 1'\.?$ ]] || fail "after a right drop Orca said: $said"

# A wrong drop: the box, then, back in the list, the score.
pause
press_anew Down
await "$number"
next=${said%.}
read_from_list "$next"
pause
press_anew "$(wrong_key "$next")"
await 'Hai sbagliato'
pause
press_anew Return
await '^Punti realizzati'
[[ "$said" =~ ^'Punti realizzati: -2'\.?$ ]] || fail "after a wrong drop Orca said: $said"

# T changes nothing on the screen: only Orca's answer is timed.
pause
press_anew t 0
await '^Tempo restante: [0-9] minut[io]( e [0-9]+ second[io])?\.?$'

# The end: the goodbye, and the congratulation on the first record of these records.
pause
press_anew alt+x
await 'Ciao a presto\. Ore [0-9]+'
pause
press_anew Return
await 'Ok ho registrato il tuo record'
pause
# The last key ends the program, and the page says so.
press_anew Return
await 'La partita è finita'

check_voice_and_keys t
