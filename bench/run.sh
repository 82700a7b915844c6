#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Smistanumi's benchmarks against a minimal Qt Widgets program that asks
# the player's name with the same dialog, and prints one table: figure, ours,
# the baseline, their ratio, the budget and whether it is met. The programs run
# in a private X server with a throwaway data folder; it takes about ten minutes.
# Usage: bench/run.sh [build dir]        (the build dir defaults to build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

scripts/install-deps.sh build bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null

ours=$build/smistanumi
baseline=$build/bench/smistanumi_baseline
bench=$build/bench
startup_runs=31
memory_runs=5
idle_seconds=60
drop_games=24
later_drops=4
minimal_runs=4

work=$(mktemp -d)
source scripts/private-session.sh
# shellcheck source-path=SCRIPTDIR source=../scripts/window-points.sh
source scripts/window-points.sh
trap end_session EXIT
trap 'exit 1' INT TERM

fail() {
    echo "run.sh: $*" >&2
    exit 1
}

start_x_server
# As on a desktop; with no bus, the first drop would pay for dbus-launch's fork.
start_session_bus
export QT_QPA_PLATFORM=xcb
export XDG_DATA_HOME=$work/data
# A sound server of our own, as on a desktop, for the cues to reach.
start_sound_server bench || true

median() {
    sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'
}

# The median of the ratios of each run to its neighbour, which met the same
# load on the machine: paired_ratio OURS_FILE BASELINE_FILE.
paired_ratio() {
    printf '%.3f' "$(paste "$1" "$2" | awk '{ print $1 / $2 }' | median)"
}

# Whether a value is within a bound: at_most VALUE BOUND.
at_most() {
    awk -v v="$1" -v b="$2" 'BEGIN { exit !(v <= b) }' && echo yes || echo NO
}

# Starts a program, with any arguments after it, and waits until its window of
# exactly that title is mapped; leaves the program's id in pid and the
# milliseconds it took in took.
start() {
    local title=$1 program=$2 started='' attempt
    # An X server still closing the last program's connections may turn one away.
    for attempt in 1 2 3; do
        started=$("$bench/bench_map_timer" "$title" "$program" "${@:3}" 2>>"$work/programs.log") \
            && break
    done
    [ -n "$started" ] || fail "$program showed no window \"$title\""
    pid=${started% *}
    took=${started#* }
    background+=("$pid")
}

stop() {
    local id
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    for id in "${!background[@]}"; do
        if [ "${background[$id]}" = "$1" ]; then
            unset 'background[id]'
        fi
    done
}

window_of() {
    local pid=$1 title=$2 id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --pid "$pid" --name "$title" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && echo "$id" && return
        sleep 0.1
    done
    fail "no window \"$title\""
}

press_return() {
    xdotool windowfocus --sync "$1"
    [ $# -gt 1 ] && xdotool type --delay 20 "$2"
    xdotool key Return
}

# Answers the name dialog and the greeting; leaves the places in the main window
# (scripts/window-points.sh).
play_start() {
    local pid=$1
    press_return "$(window_of "$pid" '^Smistanumi$')" Anna
    sleep 0.3
    press_return "$(window_of "$pid" '^Smistanumi$')"
    find_layout_points "$(window_of "$pid" '^Smistanumi- Pari e Dispari$')"
    sleep 0.5
}

# A right-button click on numeri, with nothing selected, adds a batch.
add_batch() {
    xdotool mousemove "${numeri_middle[@]}" click 3
    sleep 1
}

# Drags the first entry of numeri onto the even bin; a wrong drop's message is
# dismissed. Either way a cue plays.
drop_first() {
    local pid=$1 step wrong
    xdotool mousemove "${first_number[@]}" mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((first_number[0] + (even_bin[0] - first_number[0]) * step / 8)) \
            $((first_number[1] + (even_bin[1] - first_number[1]) * step / 8))
        sleep 0.05
    done
    xdotool mouseup 1
    sleep 0.5
    wrong=$(xdotool search --onlyvisible --pid "$pid" --name '^Hai perso 3 punti$' 2>/dev/null | head -n1 || true)
    [ -n "$wrong" ] && press_return "$wrong"
    sleep 1.5
}

peak_kb() {
    awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"
}

cpu_ticks() {
    sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

rows=()
row() {
    rows+=("$(printf '%-46s %13s %13s %8s %13s %5s' "$@")")
}

echo "Start-up: $startup_runs runs of each program, alternating" >&2
: >"$work/startup.ours"
: >"$work/startup.baseline"
for run in $(seq "$startup_runs"); do
    order=(ours baseline)
    [ $((run % 2)) -eq 0 ] && order=(baseline ours)
    for who in "${order[@]}"; do
        program=$ours
        [ "$who" = baseline ] && program=$baseline
        start Smistanumi "$program"
        echo "$took" >>"$work/startup.$who"
        stop "$pid"
    done
done
startup_ours=$(median <"$work/startup.ours")
startup_baseline=$(median <"$work/startup.baseline")
startup_ratio=$(paired_ratio "$work/startup.ours" "$work/startup.baseline")
row "Start-up to the name dialog mapped, ms" "$startup_ours" "$startup_baseline" \
    "$startup_ratio" "<= 1.05" "$(at_most "$startup_ratio" 1.05)"

echo "Memory: $memory_runs runs of each program, alternating" >&2
: >"$work/memory.ours"
: >"$work/memory.baseline"
: >"$work/memory.cue"
for run in $(seq "$memory_runs"); do
    start Smistanumi "$ours"
    game=$pid
    play_start "$game"
    add_batch
    peak_kb "$game" >>"$work/memory.ours"
    drop_first "$game"
    peak_kb "$game" >>"$work/memory.cue"
    if [ "$run" -lt "$memory_runs" ]; then
        stop "$game"
    fi
    start Smistanumi "$baseline"
    asking=$pid
    sleep 1
    peak_kb "$asking" >>"$work/memory.baseline"
    if [ "$run" -lt "$memory_runs" ]; then
        stop "$asking"
    fi
done
memory_ours=$(median <"$work/memory.ours")
memory_cue=$(median <"$work/memory.cue")
memory_baseline=$(median <"$work/memory.baseline")
memory_ratio=$(paired_ratio "$work/memory.ours" "$work/memory.baseline")
row "Peak memory after start-up and a batch, kB" "$memory_ours" "$memory_baseline" \
    "$memory_ratio" "<= 1.25" "$(at_most "$memory_ratio" 1.25)"
# SDL2 as Debian ships it costs about 4 MB even in the least program that plays a cue.
memory_cue_ratio=$(paired_ratio "$work/memory.cue" "$work/memory.baseline")
row "  the same after the first cue played, kB" "$memory_cue" "$memory_baseline" \
    "$memory_cue_ratio" "<= 1.40" "$(at_most "$memory_cue_ratio" 1.40)"
# What the first cue adds, against what it adds to the least program that plays
# one through SDL: the part of the figure above that SDL and the sound server's
# libraries cost by themselves; the game may add little of its own.
if $listening; then
    : >"$work/memory.least"
    for _ in $(seq "$memory_runs"); do
        "$bench/bench_cue_memory" "$build/laser.wav" 2>>"$work/programs.log" \
            | awk '{ print $2 - $1 }' >>"$work/memory.least"
    done
    cue_ours=$(paste "$work/memory.cue" "$work/memory.ours" | awk '{ print $1 - $2 }' | median)
    cue_least=$(median <"$work/memory.least")
    cue_ratio=$(ratio "$cue_ours" "$cue_least")
    row "  added by the first cue, against the least, kB" "$cue_ours" "$cue_least" \
        "$cue_ratio" "<= 1.3" "$(at_most "$cue_ratio" 1.3)"
fi

# The last game and the last name dialog of the memory runs wait, untouched.
echo "Idle: $idle_seconds s with no input" >&2
game_before=$(cpu_ticks "$game")
asking_before=$(cpu_ticks "$asking")
sleep "$idle_seconds"
ticks_per_second=$(getconf CLK_TCK)
idle() {
    awk -v t="$1" -v hz="$ticks_per_second" -v s="$idle_seconds" 'BEGIN { printf "%.3f", 100 * t / hz / s }'
}
idle_ours=$(idle $(($(cpu_ticks "$game") - game_before)))
idle_baseline=$(idle $(($(cpu_ticks "$asking") - asking_before)))
row "CPU while idle, clock ticking, % of a core" "$idle_ours" "$idle_baseline" "-" \
    "<= 0.2" "$(at_most "$idle_ours" 0.2)"
stop "$game"
stop "$asking"

# One drop timed from outside by bench_drop_latency: drop WINDOW X Y W H FROM_X FROM_Y TO_X TO_Y
# prints the milliseconds from the release to the rectangle's first repaint and
# to the first audible sample, "-" for none.
drop() {
    "$bench/bench_drop_latency" "$@" bench.monitor 2>>"$work/programs.log" || echo "- -"
}

# Drops the first entry of numeri on the even bin of the game whose main window
# is given, timed, and appends the times to the files of the kind given when the
# drop was right. Fails for a wrong drop, whose message is left open. The bin's
# rectangle is the window's own, below its menu bar.
timed_drop() {
    local window=$1 kind=$2 times
    times=$(drop "$window" "${lstpari[0]}" $((menu_bar_height + lstpari[1])) "${lstpari[2]}" "${lstpari[3]}" \
        "${first_number[@]}" "${even_bin[@]}")
    [ "${times% *}" != - ] || return 1
    echo "${times% *}" >>"$work/repaint.$kind"
    echo "${times#* }" >>"$work/sound.$kind"
    sleep 1
}

if $listening; then
    echo "Drops: $drop_games games, the minimal program $minimal_runs times" >&2
    : >"$work/repaint.first"
    : >"$work/sound.first"
    : >"$work/repaint.later"
    : >"$work/sound.later"
    : >"$work/sound.minimal"
    for _ in $(seq "$drop_games"); do
        start Smistanumi "$ours"
        play_start "$pid"
        main=$(window_of "$pid" '^Smistanumi- Pari e Dispari$')
        # A game ends at its first wrong drop, which repaints no bin.
        if timed_drop "$main" first; then
            for _ in $(seq "$later_drops"); do
                timed_drop "$main" later || break
            done
        fi
        stop "$pid"
    done
    for _ in $(seq "$minimal_runs"); do
        start bench_minimal_cue "$bench/bench_minimal_cue" "$build/laser.wav"
        minimal=$pid
        window=$(window_of "$minimal" '^bench_minimal_cue$')
        eval "$(xdotool getwindowgeometry --shell "$window")"
        for _ in $(seq $((later_drops + 1))); do
            times=$(drop "$window" 0 0 640 360 $((X + 100)) $((Y + 100)) $((X + 400)) $((Y + 150)))
            echo "${times#* }" >>"$work/sound.minimal"
            sleep 1
        done
        stop "$minimal"
    done
    sound_minimal=$(grep -v -- - "$work/sound.minimal" | median)
    repaint_first=$(median <"$work/repaint.first")
    repaint_later=$(median <"$work/repaint.later")
    repaint_ratio=$(ratio "$repaint_first" "$repaint_later")
    row "Drop to bin repaint, first drop vs later, ms" "$repaint_first" "$repaint_later" \
        "$repaint_ratio" "<= 1.3" "$(at_most "$repaint_ratio" 1.3)"
    for kind in first later; do
        sound=$(grep -v -- - "$work/sound.$kind" | median)
        sound_ratio=$(ratio "$sound" "$sound_minimal")
        row "Drop to first sound, $kind drop(s), ms" "$sound" "$sound_minimal" "$sound_ratio" \
            "<= 1.2" "$(at_most "$sound_ratio" 1.2)"
    done
    echo "Drops timed: $(wc -l <"$work/repaint.first") first, $(wc -l <"$work/repaint.later") later," \
        "$(wc -l <"$work/sound.minimal") of the minimal program" >&2
fi

echo "Repaints of the clock ticks" >&2
QT_QPA_PLATFORM=offscreen "$bench/bench_tick_repaints" >"$work/ticks" 2>>"$work/programs.log"
largest=$(awk '$1 == "largest" { print $2 }' "$work/ticks")
whole=$(awk '$1 == "window" { print $2 }' "$work/ticks")
outside=$(awk '$1 == "outside" { print $2 }' "$work/ticks")
met=yes
[ "$outside" -eq 0 ] || met=NO
row "Largest repaint of a tick, px of the window" "$largest" "$whole" "$(ratio "$largest" "$whole")" \
    "clock+picture" "$met"

echo "Large lists" >&2
QT_QPA_PLATFORM=offscreen "$bench/bench_lists" >"$work/lists" 2>>"$work/programs.log"
list() {
    awk -v what="$1" -v n="$2" '$1 == what && $2 == n { print $3 }' "$work/lists"
}
batch_large=$(list batch 100000)
batch_growth=$(ratio "$batch_large" "$(list batch 10000)")
drop_growth=$(ratio "$(list drop 100000)" "$(list drop 10000)")
row "Batch on 100,000 entries, ms" "$batch_large" "-" "-" "<= 5" "$(at_most "$batch_large" 5)"
row "Batch, 100,000 against 10,000 entries, ms" "$batch_large" "$(list batch 10000)" \
    "$batch_growth" "<= 4" "$(at_most "$batch_growth" 4)"
row "Right drop, 100,000 against 10,000 entries, ms" "$(list drop 100000)" \
    "$(list drop 10000)" "$drop_growth" "<= 4" "$(at_most "$drop_growth" 4)"

echo "Instructions under callgrind" >&2
instructions() {
    local out=$work/callgrind.out
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out" "$@" \
        >/dev/null 2>>"$work/programs.log"
    awk '$1 == "summary:" { print $2 }' "$out"
}
instructions_baseline=$(instructions "$baseline" --exit-at-first-paint)
instructions_dialog=$(instructions "$bench/bench_first_paint" dialog)
instructions_window=$(instructions "$bench/bench_first_paint" window)
instructions_ratio=$(ratio "$instructions_dialog" "$instructions_baseline")
row "Instructions to the name dialog's first paint" "$instructions_dialog" \
    "$instructions_baseline" "$instructions_ratio" "<= 1.10" "$(at_most "$instructions_ratio" 1.10)"
row "Instructions to the main window's first paint" "$instructions_window" \
    "$instructions_baseline" "$(ratio "$instructions_window" "$instructions_baseline")" "report" "-"

printf '%-46s %13s %13s %8s %13s %5s\n' Figure Ours Baseline Ratio Budget Met
printf '%s\n' "${rows[@]}"
