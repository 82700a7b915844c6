#!/bin/bash
# Plays a game of the real program in a private X server: answers the name
# dialog, drags numbers into the bins with real pointer events, right and wrong,
# leaves through the exit button and checks the bytes of the two record files.
# Where a PulseAudio server can be started, it records all that the game plays
# and checks that every drop's cue was heard, each where it belongs.
# Usage: smoke.sh PROGRAM HEAR_CUES LOOK_AT    (the smoke_hear_cues and smoke_look_at helpers)
set -euo pipefail

program=$1
hear=$2
look_at=$3
name=Anna
work=$(mktemp -d)
background=()

cleanup() {
    for pid in "${background[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    if [ "${listening:-false}" = true ]; then
        pulseaudio --kill 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "smoke: $*" >&2
    [ -f "$work/program.log" ] && sed 's/^/smistanumi: /' "$work/program.log" >&2
    exit 1
}

# Xvfb picks a free display itself and reports it, so parallel runs never collide.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
background+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
# libxkbcommon hands strndup a string that ends at its length, not at a NUL, which
# is allowed but looks like an overflow to AddressSanitizer's strict string checks.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
export XDG_DATA_HOME="$work/data"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

listening=false
if command -v pulseaudio >/dev/null && command -v parec >/dev/null \
    && pulseaudio -D -n --exit-idle-time=-1 -L module-native-protocol-unix \
        -L "module-null-sink sink_name=smoke" 2>"$work/pulse.log"; then
    listening=true
else
    echo "smoke: no PulseAudio server or parec here: the cues go unheard"
fi

# The id of a shown window whose title matches, other than the one given, or
# nothing when none shows within the given tenths of a second (20 s by default).
wait_window() {
    local title=$1 other=${2:-none} tenths=${3:-200} id
    for _ in $(seq "$tenths"); do
        for id in $(xdotool search --onlyvisible --name "$title" 2>/dev/null); do
            if [ "$id" != "$other" ]; then
                echo "$id"
                return
            fi
        done
        sleep 0.1
    done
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
    parec --latency-msec=20 -d smoke.monitor --rate=44100 --channels=1 --format=s16le \
        --file-format=wav "$work/heard.wav" &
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
    local folder
    folder=$(dirname "$(readlink -f "$program")")
    "$hear" "$work/heard.wav" "$folder/laser.wav" "$folder/esplosi.wav" "${cues[@]}" \
        || fail "the cues were not heard as the drops played them"
}

"$program" >"$work/program.log" 2>&1 &
game=$!
background+=($game)

asked=$(wait_window '^Smistanumi$')
[ -n "$asked" ] || fail "no name dialog"
answer "$asked" "$name"
greeting=$(wait_window '^Smistanumi$' "$asked")
[ -n "$greeting" ] || fail "no greeting"
answer "$greeting"

main=$(wait_window '^Smistanumi- Pari e Dispari$')
[ -n "$main" ] || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$main")"
# Points of the client area, which lies below the menu bar and is 644 px high
# with the status bar, taken from the window's layout.
left=$X
top=$((Y + HEIGHT - 644))
first_number=($((left + 232)) $((top + 105))) # the first entry of numeri at 192, 80
even_bin=($((left + 530)) $((top + 136)))     # the middle of lstpari at 440, 88, 181 x 96
odd_bin=($((left + 98)) $((top + 136)))       # the middle of lstdispari at 8, 88, 181 x 96
exit_button=($((left + 564)) $((top + 40)))   # the middle of cmdExit at 504, 8, 121 x 65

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
