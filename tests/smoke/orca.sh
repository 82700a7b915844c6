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
tag=orca
source "$(dirname "$0")/../../scripts/orca-session.sh"
trap 'stop_orca; end_session' EXIT
trap 'exit 1' INT TERM

fail() {
    echo "orca: $*" >&2
    tell_what_orca_said
    [ -f "$work/program.log" ] && grep -v keyEventError "$work/program.log" \
        | sed 's/^/smistanumi: /' >&2
    exit 1
}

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
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
start_orca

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
watch_ticking 2500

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
ended
for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the program did not end"
wait "$game" || fail "the program ended with status $?"

help_said=$(transcript | grep -c 'Trascina ogni numero' || true)
[ "$help_said" -eq 1 ] || fail "the key help was said $help_said times"
# T changes nothing on the screen: only Orca's answer is timed.
check_voice_and_keys t
