#!/bin/bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a game of the real program with the keys alone under the Orca screen
# reader, as a child who cannot see the screen would, and checks what Orca said
# (the SPEECH OUTPUT lines of its debug log): the key help once, the numbers as
# the arrows move, the score after a right and after a wrong drop, the wrong
# drop's box, the time left on T, and the end. It times every key of the game, pressed
# as a keyboard presses it, to the screen's first change after it (X Damage, then the pixels) and
# to what Orca said in answer (its log's stamps): a key that the screen shows
# later than 0.5 s, or whose answer Orca says later than 3 s, fails the test, and
# the spread of both is printed. The session is the script's own:
# an X server with the openbox window manager, a D-Bus session bus (whose
# accessibility bus Orca starts), PulseAudio, and speech-dispatcher speaking
# through it, where Orca's voice must be heard. Prints what Orca said.
# Usage: orca.sh [--wayland] PROGRAM PRESS_KEY
#   PRESS_KEY  the smoke_press_key helper
#   --wayland  shows the game on Wayland alone, under GNOME's compositor, mutter,
#              nested in the X server, where the keys reach it through mutter
set -euo pipefail

wayland=false
if [ "${1:-}" = --wayland ]; then
    wayland=true
    shift
fi
program=$1
press_key=$2
name=Pia
work=$(mktemp -d)
source "$(dirname "$0")/../../scripts/private-session.sh"
terminal=
# The processes under the given one, the deepest first.
descendants() {
    local child
    for child in $(pgrep -P "$1"); do
        descendants "$child"
        echo "$child"
    done
}
# Orca runs under a shell in its terminal, and outlives that shell when only the
# shell is ended: Orca itself is ended, and awaited, since Orca 47 will not start
# while another runs (the next test's). It takes a moment to stop.
stop_orca() {
    [ -n "$terminal" ] || return 0
    local pids pid alive
    pids=$(descendants "$terminal")
    [ -n "$pids" ] || return 0
    # shellcheck disable=SC2086 # one process id a word
    kill -TERM $pids 2>/dev/null || true
    for _ in $(seq 50); do
        alive=false
        for pid in $pids; do
            kill -0 "$pid" 2>/dev/null && alive=true
        done
        $alive || return 0
        sleep 0.1
    done
    # shellcheck disable=SC2086
    kill -KILL $pids 2>/dev/null || true
}
trap 'stop_orca; end_session' EXIT
trap 'exit 1' INT TERM

# What Orca said so far, one utterance a line, each after the time of day its log
# stamped it with and a tab.
spoken() {
    sed -n -E "s/^([0-9]+:[0-9]+:[0-9.]+ - )?.*SPEECH OUTPUT: '([^']*)'.*/\1\t\2/p" \
        "$work/orca.log" 2>/dev/null | sed 's/ - \t/\t/'
}
transcript() {
    spoken | cut -f2-
}

fail() {
    echo "orca: $*" >&2
    transcript | sed 's/^/orca said: /' >&2
    [ -f "$work/latencies" ] && sed 's/^/orca: key, ms to the change, ms to the answer: /' \
        "$work/latencies" >&2
    [ -n "${key:-}" ] && echo "orca: the last key, $key, unanswered, changed the screen: $change ms" >&2
    [ -f "$work/program.log" ] && grep -v keyEventError "$work/program.log" \
        | sed 's/^/smistanumi: /' >&2
    exit 1
}

# Waits up to 30 s (or the tenths of a second given) for Orca to say something that
# matches the extended regular expression, after all it said that an earlier wait
# took, and leaves it in said. The first thing awaited after a key is its answer.
heard=0
said=
await() {
    local line
    for _ in $(seq "${2:-300}"); do
        line=$(transcript | tail -n +$((heard + 1)) | grep -n -m1 -E "$1" || true)
        if [ -n "$line" ]; then
            heard=$((heard + ${line%%:*}))
            said=${line#*:}
            answered "$(spoken | sed -n "${heard}p" | cut -f1)"
            return
        fi
        sleep 0.1
    done
    fail "Orca did not say /$1/ within $((${2:-300} / 10)) s"
}

# The key pressed last and the time of day of its press in seconds, until its answer comes.
key=
pressed_at=
# One line a key: the key, the milliseconds to the screen's change and to Orca's answer
# ("-" for none, "end" for the key that ends the program).
latencies=$work/latencies
# The rectangles of the screen that change by themselves, as the clock does.
ticking=$work/ticking
: >"$ticking"

# Presses a key (a name as xdotool takes it) and notes when the screen changed.
press() {
    local timed
    timed=$("$press_key" --ignore "$ticking" --wait "${2:-3000}" "$1") || fail "cannot press $1"
    if [ -n "$key" ]; then
        echo "$key $change -" >>"$latencies"
    fi
    key=$1
    pressed_at=${timed% *}
    change=${timed#* }
}

# Notes the time from the last key's press to Orca's answer, said at the time of day given.
answered() {
    [ -n "$key" ] || return 0
    local answer=-
    if [[ "$1" =~ ^([0-9]+):([0-9]+):([0-9.]+)$ ]]; then
        answer=$(awk -v h="${BASH_REMATCH[1]}" -v m="${BASH_REMATCH[2]}" -v s="${BASH_REMATCH[3]}" \
            -v p="$pressed_at" 'BEGIN { d = h * 3600 + m * 60 + s - p
                                        if (d < -43200) d += 86400
                                        printf "%.1f", d * 1000 }')
    fi
    echo "$key $change $answer" >>"$latencies"
    key=
}

# A player's pause after hearing a number, 0.3 to 1.1 s, which falls anywhere in the
# clock's second.
pause() {
    local ms=$((300 + RANDOM % 801))
    sleep "$((ms / 1000)).$(printf %03d $((ms % 1000)))"
}

# The median, 90th percentile and largest of the numbers in a column of the latencies.
spread() {
    awk -v c="$1" '$c ~ /^[0-9.]+$/ { print $c }' "$latencies" | sort -g | awk '
        { v[NR] = $1 }
        END { if (NR == 0) { print "none"; exit }
              p90 = int(0.9 * NR + 0.999); if (p90 < 1) p90 = 1
              printf "median %s ms, 90th percentile %s ms, max %s ms (%d keys)\n",
                     (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[p90], v[NR], NR }'
}

command -v orca >/dev/null && command -v speech-dispatcher >/dev/null \
    || fail "Orca or speech-dispatcher is not installed (scripts/install-deps.sh test)"
start_x_server
start_session_bus
# Orca speaks of the window that is active, which takes a window manager.
game_env=(QT_QPA_PLATFORM=xcb)
if $wayland; then
    start_mutter --no-x11 || fail "mutter did not start: $(cat "$work/mutter.log")"
    game_env=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$wayland_display")
    relax_sanitizers_for_desktop false
else
    start_openbox || fail "openbox did not start: $(cat "$work/openbox.log")"
    relax_sanitizers_for_desktop true
fi
start_sound_server orca || fail "no PulseAudio server for speech-dispatcher: $(cat "$work/pulse.log")"

# Every setting and record stays in the scratch folder.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export GSETTINGS_BACKEND=memory
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR/speech-dispatcher"
socket=$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
mkdir "$work/speechd"
speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
    --socket-path "$socket" --log-dir "$work/speechd" >"$work/speechd.out" 2>&1 &
background+=($!)
export SPEECHD_ADDRESS=unix_socket:$socket
# What the sink plays, to hear that Orca's voice reaches the sound server.
parec --device=orca.monitor --format=s16le --channels=1 --rate=16000 --raw >"$work/voice.raw" &
background+=($!)
# Orca 47 refuses to start while any other Orca of the same user runs on the machine
# (it looks for one by name), as another run of this test would: the runs take turns,
# across work trees and the other release's root, which shares /tmp.
exec {orca_turn}>"/tmp/smistanumi-orca-$(id -u).lock"
flock -w 180 "$orca_turn" || fail "another Orca ran on this machine for 3 minutes"
# Orca writes its log in blocks, and would keep what it said last while it waits
# for the next key: on a terminal it writes line by line.
script --quiet --flush --command "orca --debug-file /dev/tty --user-prefs '$work/orca-settings'" \
    "$work/orca.log" >/dev/null 2>&1 &
terminal=$!
background+=($terminal)
# Its first start, with caches to fill, can take long on a busy machine.
await . 600

env "${game_env[@]}" "$program" >"$work/program.log" 2>&1 &
game=$!
background+=($game)

await '^Come ti chiami\?'
xdotool type --delay 50 "$name"
xdotool key Return
await "^ $name vediamo se sei un vero campione"
xdotool key Return
# The window takes the focus: the list with the keys, once.
# (Orca 43 says it on a line of its own, Orca 47 after the list's name.)
await 'Trascina ogni numero.*T per sentire il tempo restante'

# The clock's own changes, which tell nothing of the keys.
"$press_key" --idle 2500 >"$ticking" || fail "cannot watch the screen"

# Down moves to a number and Up back to the one before.
number='^[0-9]+\.?$'
press Down
await "$number"
moved=${said%.}
pause
press Up
await "$number"
first=${said%.}
[ "$first" != "$moved" ] || fail "Down and Up both said $first"

# A right drop: Left takes odd numbers, Right even ones. The next number comes,
# then the score.
right_key() { if [ $(($1 % 2)) -eq 1 ]; then echo Left; else echo Right; fi; }
wrong_key() { if [ $(($1 % 2)) -eq 1 ]; then echo Right; else echo Left; fi; }
pause
press "$(right_key "$first")"
await "$number"
next=${said%.}
await '^(notification )?Punti realizzati'
[[ "$said" =~ ^(notification )?'Punti realizzati: 1'\.?$ ]] || fail "after a right drop Orca said: $said"

# A wrong drop: the box, then, back in the list, the same number and the score.
pause
press "$(wrong_key "$next")"
await '^alert Hai perso 3 punti\.?$'
await '^Hai sbagliato\.?$'
await '^OK (push )?button\.?$'
pause
press Return
await "$number|^(notification )?Punti realizzati"
[ "$said" = "$next." ] || fail "back from the box Orca said $said, not the number $next"
await '^(notification )?Punti realizzati'
[[ "$said" =~ ^(notification )?'Punti realizzati: -2'\.?$ ]] || fail "after a wrong drop Orca said: $said"

# T changes nothing on the screen: only Orca's answer is timed.
pause
press t 0
await '^(notification )?Tempo restante: [0-9] minut[io]( e [0-9]+ second[io])?\.?$'

# The rest of a game: a number chosen and dropped, rightly but every third time,
# whose box is closed, and the score said after each drop.
score=-2
for round in 1 2 3 4 5 6; do
    pause
    press Down
    await "$number"
    current=${said%.}
    pause
    if [ $((round % 3)) -eq 0 ]; then
        press "$(wrong_key "$current")"
        await '^alert Hai perso 3 punti\.?$'
        await '^OK (push )?button\.?$'
        pause
        press Return
        await "$number"
        [ "$said" = "$current." ] || fail "back from the box Orca said $said, not the number $current"
        score=$((score - 3))
    else
        press "$(right_key "$current")"
        await "$number"
        score=$((score + 1))
    fi
    await '^(notification )?Punti realizzati'
    [[ "$said" =~ ^(notification )?"Punti realizzati: $score"\.?$ ]] \
        || fail "with the score at $score Orca said: $said"
done

# The end: the goodbye, and the congratulation on the first record of these records.
pause
press alt+x
await '^alert Data '
await '^Ciao a presto\. Ore [0-9]+\.?$'
await '^OK (push )?button\.?$'
pause
press Return
await '^Ok ho registrato il tuo record'
await '^OK (push )?button\.?$'
pause
# The last key is answered by the end of the program, without a word.
press Return
echo "$key $change end" >>"$latencies"
key=
for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the program did not end"
wait "$game" || fail "the program ended with status $?"

help_said=$(transcript | grep -c 'Trascina ogni numero' || true)
[ "$help_said" -eq 1 ] || fail "the key help was said $help_said times"
# Some of Orca's voice, as samples far from silence, reached the sound server.
voiced=$(od -An -v -t d2 -w2 "$work/voice.raw" | awk '$1 > 2000 || $1 < -2000' | wc -l)
[ "$voiced" -gt 1000 ] || fail "Orca's voice was not heard on the sound server"

transcript | sed 's/^/orca said: /'
echo "orca: the game was spoken from the name to the end"

# Every key pressed in the game, how soon the screen changed and Orca answered.
sed 's/^/orca: key, ms to the change, ms to the answer: /' "$latencies"
echo "orca: from a key to the screen's change: $(spread 2)"
echo "orca: from a key to Orca's answer: $(spread 3)"
late=$(awk '($1 != "t" && ($2 == "-" || $2 > 500)) || ($3 ~ /^-?[0-9.]+$/ && ($3 > 3000 || $3 < 0))' \
    "$latencies")
# (An answer before its key would be something said earlier, taken for it.)
[ -z "$late" ] || fail "keys answered late (key, ms to the change, ms to Orca's answer):
$late"
unanswered=$(awk '$3 == "-"' "$latencies")
[ -z "$unanswered" ] || fail "keys Orca did not answer: $unanswered"
