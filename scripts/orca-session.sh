# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later

# The Orca screen reader in a private session, for the scripts that play the game
# under it: Orca speaking through speech-dispatcher to the session's sound server,
# what it said (the SPEECH OUTPUT lines of its debug log), and every key pressed as
# a keyboard presses it, timed to the screen's change and to Orca's answer.
# Sourced after private-session.sh, once the X server, the session bus and a sound
# server with a null sink named "orca" run; the script keeps its scratch folder in
# $work, names itself in $tag for its messages, and defines fail(), which may call
# tell_what_orca_said.

# The terminal that Orca runs in.
terminal=
# The processes under the given one, the deepest first.
descendants() {
    local child
    for child in $(pgrep -P "$1"); do
        descendants "$child"
        echo "$child"
    done
}
# Whether a process runs, as opposed to being gone or having ended unreaped.
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}
# Orca runs under its terminal, and outlives it when only the terminal is ended:
# Orca itself is ended, and awaited, since Orca will not start while another runs
# (the next test's). It takes a moment to stop. The terminal is left to end by
# itself, reaping Orca: ended first, it would leave Orca to the system's first
# process, which may reap it late, and until then Orca counts as running.
stop_orca() {
    [ -n "$terminal" ] || return 0
    local pids pid alive
    pids=$(descendants "$terminal")
    if [ -n "$pids" ]; then
        # shellcheck disable=SC2086 # one process id a word
        kill -TERM $pids 2>/dev/null || true
        for _ in $(seq 50); do
            alive=false
            for pid in $pids; do
                running "$pid" && alive=true
            done
            $alive || break
            sleep 0.1
        done
        if $alive; then
            # shellcheck disable=SC2086
            kill -KILL $pids 2>/dev/null || true
        fi
    fi
    for _ in $(seq 50); do
        running "$terminal" || return 0
        sleep 0.1
    done
}

# What Orca said so far, one utterance a line, each after the time of day its log
# stamped it with and a tab.
spoken() {
    sed -n -E "s/^([0-9]+:[0-9]+:[0-9.]+ - )?.*SPEECH OUTPUT: '([^']*)'.*/\1\t\2/p" \
        "$work/orca.log" 2>/dev/null | sed 's/ - \t/\t/'
}
transcript() {
    spoken | cut -f2-
}

# What a failing script shows besides its reason: what Orca said, the keys' times,
# and the last key when Orca did not answer it.
tell_what_orca_said() {
    transcript | sed "s/^/$tag said: /" >&2
    [ -f "$work/latencies" ] && sed "s/^/$tag: key, ms to the change, ms to the answer: /" \
        "$work/latencies" >&2
    [ -n "${key:-}" ] && echo "$tag: the last key, $key, unanswered, changed the screen: $change ms" >&2
    # Where Orca kept silent, why, as its log says: what it passed over, where it
    # took the focus, and the page's loading as it saw it.
    grep -a -E 'WEB: Ignoring|Changing locusOfFocus|Dequeued object:state-changed:busy \[document' \
        "$work/orca.log" 2>/dev/null | tail -n 12 | cut -c1-200 | sed "s/^/$tag: Orca: /" >&2 || true
    return 0
}

# Starts speech-dispatcher speaking to the sound server, a recorder of what the
# null sink plays, and Orca, and waits for Orca's first words. The settings of
# both stay in the scratch folder, as XDG_CONFIG_HOME and the others say.
start_orca() {
    command -v orca >/dev/null && command -v speech-dispatcher >/dev/null \
        || fail "Orca or speech-dispatcher is not installed (scripts/install-deps.sh test)"
    local socket=$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
    mkdir -p "$XDG_RUNTIME_DIR/speech-dispatcher" "$work/speechd"
    speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
        --socket-path "$socket" --log-dir "$work/speechd" >"$work/speechd.out" 2>&1 &
    background+=($!)
    export SPEECHD_ADDRESS=unix_socket:$socket
    # What the sink plays, to hear that Orca's voice reaches the sound server.
    parec --device=orca.monitor --format=s16le --channels=1 --rate=16000 --raw >"$work/voice.raw" &
    background+=($!)
    # Orca 47 refuses to start while any other Orca of the same user runs on the machine
    # (it looks for one by name), as another run of these tests would: the runs take
    # turns, across work trees and the other release's root, which shares /tmp.
    exec {orca_turn}>"/tmp/smistanumi-orca-$(id -u).lock"
    flock -w 180 "$orca_turn" || fail "another Orca ran on this machine for 3 minutes"
    # One that a run left to the system's first process is gone once that reaps it.
    for _ in $(seq 300); do
        pgrep -u "$(id -u)" -x orca >/dev/null || break
        sleep 0.1
    done
    # Orca writes its log in blocks, and would keep what it said last while it waits
    # for the next key: on a terminal it writes line by line.
    script --quiet --flush --command "orca --debug-file /dev/tty --user-prefs '$work/orca-settings'" \
        "$work/orca.log" >/dev/null 2>&1 &
    terminal=$!
    background+=($terminal)
    # Its first start, with caches to fill, can take long on a busy machine.
    await . 600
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
change=
# One line a key: the key, the milliseconds to the screen's change and to Orca's answer
# ("-" for none, "end" for the key that ends the program).
latencies=$work/latencies
# The rectangles of the screen that change by themselves, as the clock does.
ticking=$work/ticking
: >"$ticking"

# Notes the rectangles of the screen that change by themselves within the
# milliseconds given, as the game's clock does, which tell nothing of the keys.
watch_ticking() {
    "$press_key" --idle "$1" >"$ticking" || fail "cannot watch the screen"
}

# Presses a key (a name as xdotool takes it) with the smoke_press_key helper in
# $press_key, and notes when the screen changed (waiting that long, 3000 ms unless
# given).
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

# Notes that the last key was answered by the program's end, without a word.
ended() {
    echo "$key $change end" >>"$latencies"
    key=
}

# A player's pause after hearing a number, 0.3 to 1.1 s, which falls anywhere in the
# clock's second.
pause() {
    local ms=$((300 + RANDOM % 801))
    sleep "$((ms / 1000)).$(printf %03d $((ms % 1000)))"
}

# The key that drops the number given in its own bin, and the one that drops it in
# the other: Left for the odd bin, Right for the even one.
right_key() { if [ $(($1 % 2)) -eq 1 ]; then echo Left; else echo Right; fi; }
wrong_key() { if [ $(($1 % 2)) -eq 1 ]; then echo Right; else echo Left; fi; }

# The median, 90th percentile and largest of the numbers in a column of the latencies.
spread() {
    awk -v c="$1" '$c ~ /^[0-9.]+$/ { print $c }' "$latencies" | sort -g | awk '
        { v[NR] = $1 }
        END { if (NR == 0) { print "none"; exit }
              p90 = int(0.9 * NR + 0.999); if (p90 < 1) p90 = 1
              printf "median %s ms, 90th percentile %s ms, max %s ms (%d keys)\n",
                     (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[p90], v[NR], NR }'
}

# After the game: some of Orca's voice reached the sound server; then prints what
# Orca said and every key's times with their spread, and fails when a key (but the
# given ones, which change nothing on the screen, as T) was shown later than
# 0.5 s, or answered later than 3 s, or not at all.
check_voice_and_keys() {
    local voiced late unanswered quiet_keys=" $* "
    # Samples far from silence.
    voiced=$(od -An -v -t d2 -w2 "$work/voice.raw" | awk '$1 > 2000 || $1 < -2000' | wc -l)
    [ "$voiced" -gt 1000 ] || fail "Orca's voice was not heard on the sound server"

    transcript | sed "s/^/$tag said: /"
    echo "$tag: the game was spoken from the name to the end"
    sed "s/^/$tag: key, ms to the change, ms to the answer: /" "$latencies"
    echo "$tag: from a key to the screen's change: $(spread 2)"
    echo "$tag: from a key to Orca's answer: $(spread 3)"
    late=$(awk -v quiet="$quiet_keys" '(index(quiet, " " $1 " ") == 0 && ($2 == "-" || $2 > 500)) \
        || ($3 ~ /^-?[0-9.]+$/ && ($3 > 3000 || $3 < 0))' "$latencies")
    # (An answer before its key would be something said earlier, taken for it.)
    [ -z "$late" ] || fail "keys answered late (key, ms to the change, ms to Orca's answer):
$late"
    unanswered=$(awk '$3 == "-"' "$latencies")
    [ -z "$unanswered" ] || fail "keys Orca did not answer: $unanswered"
}
