#!/bin/bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a game of the real program in a private X server: answers the name
# dialog, drags numbers into the bins with real pointer events, right and wrong,
# leaves through the exit button and checks the bytes of the two record files.
# Where a PulseAudio server can be started, it records all that the game plays
# and checks that every drop's cue was heard, each where it belongs. The window
# and both start-up dialogs must stand in the middle of the screen.
# Usage: smoke.sh [--window-manager] [--pipewire] [--cues FOLDER] PROGRAM HEAR_CUES LOOK_AT
#   HEAR_CUES, LOOK_AT  the smoke_hear_cues and smoke_look_at helpers
#   --cues FOLDER       where the program's cues are, if not beside it
#   --window-manager    runs openbox on the X server, so that the windows are
#                       framed and the frames count in their placement
#   --pipewire          plays to a PipeWire server instead, which must start,
#                       and hears the cues there
set -euo pipefail

window_manager=false
pipewire=false
cue_folder=
while [ $# -gt 0 ]; do
    case "$1" in
        --window-manager) window_manager=true ;;
        --pipewire) pipewire=true ;;
        --cues) cue_folder=$2; shift ;;
        *) break ;;
    esac
    shift
done
program=$1
hear=$2
look_at=$3
name=Anna
work=$(mktemp -d)
source "$(dirname "$0")/../../scripts/private-session.sh"
trap end_session EXIT
trap 'exit 1' INT TERM

fail() {
    echo "smoke: $*" >&2
    [ -f "$work/program.log" ] && sed 's/^/smistanumi: /' "$work/program.log" >&2
    exit 1
}

start_x_server

# The rest of a desktop session: the programs find a session bus, as they do
# there; WirePlumber needs one as well.
if $window_manager || $pipewire; then
    start_session_bus
fi

if $window_manager; then
    # A configuration of its own, so that no user's or system's settings apply.
    mkdir -p "$work/config/openbox"
    cat >"$work/config/openbox/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
</openbox_config>
EOF
    # A server just started, on a busy machine, may still turn a connection away:
    # openbox then gives up at once, and is started again.
    managed=false
    for attempt in 1 2 3; do
        XDG_CONFIG_HOME="$work/config" openbox --sm-disable \
            --config-file "$work/config/openbox/rc.xml" >"$work/openbox.log" 2>&1 &
        wm=$!
        background+=($wm)
        for _ in $(seq 100); do
            if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
                managed=true
                break
            fi
            kill -0 "$wm" 2>/dev/null || break
            sleep 0.1
        done
        $managed && break
        kill "$wm" 2>/dev/null || true
        sleep 0.5
    done
    $managed || fail "openbox did not start: $(cat "$work/openbox.log")"
fi
export QT_QPA_PLATFORM=xcb
# libxkbcommon hands strndup a string that ends at its length, not at a NUL, which
# is allowed but looks like an overflow to AddressSanitizer's strict string checks.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
export XDG_DATA_HOME="$work/data"
if $pipewire; then
    if ! command -v pw-record >/dev/null || ! start_pipewire_server smoke; then
        fail "no PipeWire server: $(cat "$work/pipewire.log" "$work/wireplumber.log" 2>/dev/null)"
    fi
    # The game finds the PipeWire server by itself, as on a desktop that runs it alone.
    unset SDL_AUDIODRIVER
elif ! command -v parec >/dev/null || ! start_sound_server smoke; then
    echo "smoke: no PulseAudio server or parec here: the cues go unheard"
fi

# The frame's left, top, width and height, then its title bar's height: the
# client area grown by the extents the window manager reports (none without one).
frame_geometry() {
    local X Y WIDTH HEIGHT extents left right top bottom
    eval "$(client_geometry "$1")"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ,)
    read -r left right top bottom <<<"${extents:-0 0 0 0}"
    echo $((X - left)) $((Y - top)) $((WIDTH + left + right)) $((HEIGHT + top + bottom)) "$top"
}

# Waits up to 3 s for a window's frame to stand in the middle of the screen (to
# a pixel, for odd sizes); under a window manager the frame must be there.
check_centred() {
    local id=$1 what=$2 screen frame=() dx dy
    screen=($(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { print w, $NF }'))
    for _ in $(seq 30); do
        frame=($(frame_geometry "$id"))
        if ! $window_manager || [ "${frame[4]}" -gt 0 ]; then
            dx=$((2 * frame[0] + frame[2] - screen[0]))
            dy=$((2 * frame[1] + frame[3] - screen[1]))
            [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] && return
        fi
        sleep 0.1
    done
    fail "the $what is not in the middle of the ${screen[0]}x${screen[1]} screen:" \
        "frame at ${frame[*]:0:4} with a title bar of ${frame[4]} px"
}

answer() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id"
    [ $# -gt 0 ] && xdotool type --delay 20 "$1"
    xdotool key Return
}

# Drags from one point to another with the main button, and leaves the times
# just before and just after the release in released; a quick drag takes a
# fraction of the time, as a player who drops again at once.
drag() {
    local steps=8 pause=0.05 step moves=()
    if [ "$1" = quick ]; then
        steps=3 pause=0.02
        shift
    fi
    for step in $(seq "$steps"); do
        moves+=(mousemove $(($1 + ($3 - $1) * step / steps)) $(($2 + ($4 - $2) * step / steps)) sleep "$pause")
    done
    xdotool mousemove "$1" "$2" mousedown 1 "${moves[@]}"
    released=$(now)
    xdotool mouseup 1
    released+=":$(now)"
}

now() {
    date +%s.%N
}

# What the score shows, as a checksum of its pixels.
score_look() {
    "$look_at" "${score_label[@]}"
}

# Waits until the score shows something other than what it showed before, or
# a wrong drop's message opens; prints "right" or the message's id.
await_outcome() {
    local before=$1 box
    for _ in $(seq 100); do
        box=$(xdotool search --onlyvisible --name '^Hai perso 3 punti$' 2>/dev/null | head -n1 || true)
        [ -n "$box" ] && echo "$box" && return
        [ "$(score_look)" != "$before" ] && echo right && return
        sleep 0.1
    done
    fail "a drop changed neither the score nor showed a message"
}

# Waits until the score shows something new after a wrong drop's message, and prints it.
score_changed() {
    local look
    for _ in $(seq 500); do
        look=$(score_look)
        [ "$look" != "$1" ] && echo "$look" && return
        sleep 0.02
    done
    fail "the score did not change after a wrong drop"
}

start_listening() {
    if $pipewire; then
        # Both channels averaged into one, as PulseAudio does, so that loud cues never clip.
        pw-record -P '{ stream.capture.sink = true channelmix.normalize = true }' \
            --target smoke --latency 20ms --rate 44100 --channels 1 --format s16 \
            "$work/heard.wav" 2>"$work/recorder.log" &
    else
        parec --latency-msec=20 -d smoke.monitor --rate=44100 --channels=1 --format=s16le \
            --file-format=wav "$work/heard.wav" &
    fi
    recorder=$!
    background+=($recorder)
    # An idle null sink holds back its first second or so; drop only once sound flows.
    for _ in $(seq 100); do
        [ "$(stat -c %s "$work/heard.wav" 2>/dev/null || echo 0)" -gt 44144 ] && return
        sleep 0.1
    done
    fail "the sink's monitor delivers nothing"
}

check_cues_heard() {
    sleep 1.5
    kill "$recorder"
    wait "$recorder" 2>/dev/null || true
    local folder=$cue_folder
    [ -n "$folder" ] || folder=$(dirname "$(readlink -f "$program")")
    "$hear" "$work/heard.wav" "$folder/laser.wav" "$folder/esplosi.wav" "${cues[@]}" \
        || fail "the cues were not heard as the drops played them"
}

"$program" >"$work/program.log" 2>&1 &
game=$!
background+=($game)

asked=$(wait_window '^Smistanumi$')
[ -n "$asked" ] || fail "no name dialog"
check_centred "$asked" "name dialog"
answer "$asked" "$name"
greeting=$(wait_window '^Smistanumi$' "$asked")
[ -n "$greeting" ] || fail "no greeting"
check_centred "$greeting" greeting
answer "$greeting"

main=$(wait_window '^Smistanumi- Pari e Dispari$')
[ -n "$main" ] || fail "no main window"
check_centred "$main" "main window"
find_layout_points "$main"
exit_button=($((left + 564)) $((top + 40))) # the middle of cmdExit at 504, 8, 121 x 65

score_label=($((left + 66)) $((top + 354)) 66 25) # inside Lblpunteggio at 64, 352, 70 x 29

# At least 20 right drops and two wrong ones, one of each bin, each wrong one
# followed at once by the right drop of the same number. The bin is guessed:
# a wrong guess is a wrong drop. Every cue is recorded with when it was caused.
right=0
wrong=0
wrong_odd=0
cues=()
$listening && start_listening
for attempt in $(seq 60); do
    [ "$right" -ge 20 ] && [ "$wrong" -ge 2 ] && [ "$wrong_odd" -ge 1 ] && break
    before=$(score_look)
    if [ $((RANDOM % 2)) -eq 0 ]; then
        drag "${first_number[@]}" "${even_bin[@]}"
        outcome=$(await_outcome "$before")
        if [ "$outcome" != right ]; then
            # On the even bin the explosion sounds as the message opens.
            cues+=("E@$released")
            answer "$outcome"
            before=$(score_changed "$before")
            drag quick "${first_number[@]}" "${odd_bin[@]}"
            wrong=$((wrong + 1))
        fi
    else
        drag "${first_number[@]}" "${odd_bin[@]}"
        outcome=$(await_outcome "$before")
        if [ "$outcome" != right ]; then
            # On the odd bin the explosion sounds once the message is dismissed.
            dismissed=$(now)
            answer "$outcome"
            cues+=("E@$dismissed:$(now)")
            before=$(score_changed "$before")
            drag quick "${first_number[@]}" "${even_bin[@]}"
            wrong=$((wrong + 1))
            wrong_odd=$((wrong_odd + 1))
        fi
    fi
    cues+=("L@$released")
    right=$((right + 1))
    [ "$outcome" = right ] || [ "$(await_outcome "$before")" = right ] \
        || fail "a number wrong on one bin was wrong on the other as well"
    # The laser ends before the next drop, so that each cue stands on its own.
    sleep 0.4
done
[ "$right" -ge 20 ] && [ "$wrong_odd" -ge 1 ] || fail "60 drops gave $right right ones and $wrong_odd wrong ones on the odd bin"
expected=$((right - 3 * wrong))
echo "smoke: $right right drops, $wrong wrong ones"
$listening && check_cues_heard

xdotool mousemove "${exit_button[@]}" click 1
goodbye=$(wait_window '^Data ')
[ -n "$goodbye" ] || fail "no goodbye"
answer "$goodbye"
for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    congratulation=$(xdotool search --onlyvisible --name '^Smistanumi$' 2>/dev/null | head -n1 || true)
    [ -n "$congratulation" ] && answer "$congratulation"
    sleep 0.1
done
wait "$game" || fail "the program ended with status $?"

records="$XDG_DATA_HOME/smistanumi"
cmp <(printf '%s\r\n' "$expected") "$records/aparidrop.txt" || fail "points file: $(od -c "$records/aparidrop.txt")"
cmp <(printf '%s\r\n' "$name") "$records/paridrop.txt" || fail "name file: $(od -c "$records/paridrop.txt")"
echo "smoke: scored $expected, records written"
