#!/bin/bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a game of the real program in a private X server: answers the name
# dialog, drags numbers into the bins with real pointer events, right and wrong,
# leaves through the exit button and checks the bytes of the two record files.
# Where a PulseAudio server can be started, it records all that the game plays
# and checks that every drop's cue was heard, each where it belongs. The window
# and both start-up dialogs must stand in the middle of the screen, where the
# program shows them through an X server.
# Usage: smoke.sh [--window-manager | --mutter | --mutter-no-x11 | --kwin-x11 |
#                  --kwin-wayland | --kwin-wayland-no-x11] [--pipewire]
#                 [--cues FOLDER] PROGRAM HEAR_CUES LOOK_AT
#   HEAR_CUES, LOOK_AT  the smoke_hear_cues and smoke_look_at helpers
#   --cues FOLDER       where the program's cues are, if not beside it
#   --window-manager    runs openbox on the X server, so that the windows are
#                       framed and the frames count in their placement
#   --mutter            runs GNOME's compositor nested in the X server instead,
#                       with its Xwayland, and starts the program as a GNOME
#                       session on Wayland does; the pointer and the keys go
#                       through the X server to the compositor, and then also
#                       play numbers with a click followed at once by a drag,
#                       and with the arrow keys, and leave with Alt+X
#   --mutter-no-x11     the same without Xwayland, where the program can only
#                       show its windows on Wayland, found by their pixels; a
#                       click on the maximise button Qt draws must not end it
#   --kwin-x11          runs KDE Plasma's window manager, KWin, on the X server,
#                       and starts the program as Plasma's X11 session does, with
#                       Plasma's settings and platform theme; then plays as under
#                       mutter
#   --kwin-wayland      runs KWin nested in the X server instead, as under
#   --kwin-wayland-no-x11
#                       --mutter and --mutter-no-x11, and starts the program as
#                       Plasma's Wayland session does; KWin frames the windows
#                       there too, maximise button and all
#   --pipewire          plays to a PipeWire server instead, which must start,
#                       and hears the cues there
set -euo pipefail

# openbox or kwin_x11 on the X server, or mutter or kwin_wayland nested in it.
window_manager=
compositor=
# Plasma's session, its settings and its platform theme for the program.
plasma=false
x11=true
pipewire=false
cue_folder=
while [ $# -gt 0 ]; do
    case "$1" in
        --window-manager) window_manager=openbox ;;
        --mutter) compositor=mutter ;;
        --mutter-no-x11) compositor=mutter x11=false ;;
        --kwin-x11) window_manager=kwin_x11 plasma=true ;;
        --kwin-wayland) compositor=kwin_wayland plasma=true ;;
        --kwin-wayland-no-x11) compositor=kwin_wayland plasma=true x11=false ;;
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
# shellcheck source-path=SCRIPTDIR source=../../scripts/window-points.sh
source "$(dirname "$0")/../../scripts/window-points.sh"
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
if [ -n "$window_manager$compositor" ] || $pipewire; then
    start_session_bus
fi
screen_display=$DISPLAY
screen=($(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { print w, $NF }'))

# Plasma's settings are in place before KWin reads them, in its light colours.
if $plasma; then
    find_kwin "$window_manager$compositor"
    plasma_session BreezeLight "$kwin_version"
fi
# The X server the program shows its windows on, where their titles can be
# searched; none on Wayland alone.
game_display=$DISPLAY
game_env=(QT_QPA_PLATFORM=xcb)
case $window_manager in
    openbox) start_openbox || fail "openbox did not start: $(cat "$work/openbox.log")" ;;
    kwin_x11)
        start_kwin_x11 || fail "KWin did not start: $(cat "$work/kwin_x11.log")"
        # As Plasma starts a program on X11.
        game_env=(-u QT_QPA_PLATFORM XDG_SESSION_TYPE=x11) ;;
esac
if [ -n "$compositor" ]; then
    bare_screen=$("$look_at" 0 0 "${screen[@]}")
    only_wayland=()
    $x11 || only_wayland=(--no-x11)
    "start_$compositor" "${only_wayland[@]}" \
        || fail "$compositor did not start: $(cat "$work/$compositor.log")"
    game_display=$x_display
    # As GNOME and Plasma start a program on Wayland. Without Xwayland, DISPLAY
    # names an X server that does not answer, so the program must fall back on Wayland.
    dead_display=:$((${screen_display#:} + 50))
    game_env=(-u QT_QPA_PLATFORM WAYLAND_DISPLAY="$wayland_display" XDG_SESSION_TYPE=wayland
              DISPLAY="${game_display:-$dead_display}")
    [ "$compositor" = mutter ] && game_env+=(XDG_CURRENT_DESKTOP=GNOME)
fi
$plasma && game_env+=("${plasma_env[@]}")
relax_sanitizers_for_desktop "$x11"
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
    local id=$1 what=$2 frame=() dx dy
    local -x DISPLAY=$game_display
    for _ in $(seq 30); do
        frame=($(frame_geometry "$id"))
        if [ -z "$window_manager$compositor" ] || [ "${frame[4]}" -gt 0 ]; then
            dx=$((2 * frame[0] + frame[2] - screen[0]))
            dy=$((2 * frame[1] + frame[3] - screen[1]))
            [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] && return
        fi
        sleep 0.1
    done
    fail "the $what is not in the middle of the ${screen[0]}x${screen[1]} screen:" \
        "frame at ${frame[*]:0:4} with a title bar of ${frame[4]} px"
}

# Types into a window the text given, if any, and presses Return. A compositor
# gives a new window the focus itself; on Wayland alone, where the window is only
# seen, a moment after it shows.
answer() {
    local id=$1
    shift
    [ -n "$compositor" ] || xdotool windowfocus --sync "$id"
    [ -n "$game_display" ] || sleep 0.5
    [ $# -gt 0 ] && xdotool type --delay 20 "$1"
    xdotool key Return
}

# The dialogs' background, which nothing else on the screen shows outside the
# main window's menu bar and status bar. The platform theme chooses it (GNOME's
# is not Qt's own), so it is learned from the name dialog, found first as the
# program's window or, on Wayland alone, as what changed on the empty screen
# (mutter 48 paints a gradient there, not one colour).
dialog_colour=
empty_screen=$work/empty-screen
# Once the compositor has painted over the bare X server's screen, and stands still.
# KWin paints an empty screen black, as the bare server shows it.
keep_empty_screen() {
    local before bare=$bare_screen now=
    [ "$compositor" = kwin_wayland ] && bare=
    for _ in $(seq 50); do
        before=$now
        now=$("$look_at" 0 0 "${screen[@]}")
        [ "$now" != "$bare" ] && [ "$now" = "$before" ] && break
        sleep 0.2
    done
    [ "$now" != "$bare" ] || fail "the compositor paints nothing"
    "$look_at" --keep "$empty_screen" 0 0 "${screen[@]}" || fail "cannot keep the empty screen"
}

# The colour most of a window shows once it is painted, given as an id or as
# where it shows.
learn_dialog_colour() {
    local X Y WIDTH HEIGHT colour
    if [ -z "$game_display" ]; then
        read -r X Y WIDTH HEIGHT dialog_colour <<<"$1"
        return
    fi
    eval "$(DISPLAY=$game_display client_geometry "$1")"
    for _ in $(seq 30); do
        colour=$("$look_at" --commonest "$X" "$Y" "$WIDTH" "$HEIGHT")
        [ -n "$colour" ] && [ "$colour" = "$dialog_colour" ] && return
        dialog_colour=$colour
        sleep 0.1
    done
    fail "the name dialog shows no steady colour: ${colour:-none}"
}

# Where the program's windows show that colour, as left, top, width and height,
# or nothing.
dialog_bounds() {
    "$look_at" --bounds "$dialog_colour" "$@"
}

# Where the program's windows show the dialog colour once they stand still, as
# they do when the compositor's animations are over.
steady_dialog_bounds() {
    local before now
    before=$(dialog_bounds 0 0 "${screen[@]}")
    for _ in $(seq 30); do
        sleep 0.2
        now=$(dialog_bounds 0 0 "${screen[@]}")
        [ "$now" = "$before" ] && break
        before=$now
    done
    echo "$now"
}

# A window of the program shown since the one given (an id, or where the last
# one showed its dialog colour), as an id or, on Wayland alone, where it shows its
# dialog colour; nothing when none shows within 30 s.
wait_game_window() {
    local title=$1 other=${2:-none} bounds= before
    if [ -n "$game_display" ]; then
        DISPLAY=$game_display wait_window "$title" "$other" 300 "$game"
        return
    fi
    for _ in $(seq 300); do
        if [ -n "$dialog_colour" ]; then
            bounds=$(dialog_bounds 0 0 "${screen[@]}")
            [ -n "$bounds" ] && [ "$bounds" != "$other" ] && echo "$bounds" && return
        else
            # The first window, once the compositor's animation leaves it still.
            before=$bounds
            bounds=$("$look_at" --new-since "$empty_screen" 0 0 "${screen[@]}")
            [ -n "$bounds" ] && [ "$bounds" = "$before" ] && echo "$bounds" && return
        fi
        sleep 0.1
    done
}

# The id of a message box with this title or, on Wayland alone, where the
# dialog colour shows beyond the main window's (mutter puts the box in a corner)
# or inside its number list; nothing when none shows.
message_box() {
    local bounds
    if [ -n "$game_display" ]; then
        DISPLAY=$game_display xdotool search --onlyvisible --all --pid "$game" --name "$1" 2>/dev/null \
            | head -n1 || true
        return
    fi
    bounds=$(dialog_bounds 0 0 "${screen[@]}")
    [ -n "$bounds" ] && [ "$bounds" != "$main_bounds" ] && echo "$bounds" && return
    dialog_bounds "${numeri_inside[@]}" | awk '$3 >= 60 && $4 >= 30'
}

# Drags from one point to another with the main button, and leaves the times
# just before and just after the release in released; a quick drag takes a
# fraction of the time, as a player who drops again at once, and a click-drag
# is a click followed at once by the press of a quick drag.
drag() {
    local steps=8 pause=0.05 step moves=() click=()
    case "$1" in
        quick) steps=3 pause=0.02 ;;
        click-drag) steps=3 pause=0.02 click=(click 1) ;;
    esac
    [ "$1" -eq "$1" ] 2>/dev/null || shift
    for step in $(seq "$steps"); do
        moves+=(mousemove $(($1 + ($3 - $1) * step / steps)) $(($2 + ($4 - $2) * step / steps)) sleep "$pause")
    done
    xdotool mousemove "$1" "$2" "${click[@]}" mousedown 1 "${moves[@]}"
    released=$(now)
    xdotool mouseup 1
    released+=":$(now)"
}

# Plays the first number onto a bin (even or odd) with a gesture: a drag, a quick
# one, a click-drag, or a click that selects it and the key of that bin's side;
# leaves the times around the drop in released.
play() {
    local gesture=$1 bin=$2 to key
    if [ "$bin" = even ]; then
        to=("${even_bin[@]}") key=Right
    else
        to=("${odd_bin[@]}") key=Left
    fi
    if [ "$gesture" = key ]; then
        xdotool mousemove "${first_number[@]}" click 1 sleep 0.1
        released=$(now)
        xdotool key "$key"
        released+=":$(now)"
    else
        drag "$gesture" "${first_number[@]}" "${to[@]}"
    fi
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
        box=$(message_box '^Hai perso 3 punti$')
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

# The pointer over the compositor's window, whose keys follow it, and where it
# stays while the empty screen is kept: the compositor draws it.
[ -n "$compositor" ] && xdotool mousemove $((screen[0] / 2)) $((screen[1] - 1))
[ -n "$game_display" ] || keep_empty_screen
env "${game_env[@]}" "$program" >"$work/program.log" 2>&1 &
game=$!
background+=($game)

asked=$(wait_game_window '^Smistanumi$')
[ -n "$asked" ] || fail "no name dialog"
learn_dialog_colour "$asked"
# On Wayland alone the dialogs are known by that colour from now on.
[ -n "$game_display" ] || asked=$(dialog_bounds 0 0 "${screen[@]}")
[ -n "$game_display" ] && check_centred "$asked" "name dialog"
answer "$asked" "$name"
greeting=$(wait_game_window '^Smistanumi$' "$asked")
[ -n "$greeting" ] || fail "no greeting"
[ -n "$game_display" ] && check_centred "$greeting" greeting
answer "$greeting"

# Under a nested compositor the client area is found by its colour, which also
# shows that the compositor's screen is the X server's.
client_area() {
    "$look_at" --bounds 80FFFF 0 0 "${screen[@]}" \
        | awk -v w="$client_width" -v h="$form_height" '$3 == w && $4 == h { print $1, $2 }'
}
if [ -n "$compositor" ]; then
    for _ in $(seq 300); do
        client=($(client_area))
        [ ${#client[@]} -eq 2 ] && break
        sleep 0.1
    done
    [ ${#client[@]} -eq 2 ] || fail "no main window"
else
    main=$(wait_window '^Smistanumi- Pari e Dispari$' none 300 "$game")
    [ -n "$main" ] || fail "no main window"
fi
if [ -n "$game_display" ]; then
    main=$(DISPLAY=$game_display wait_window '^Smistanumi- Pari e Dispari$' none 300 "$game")
    [ -n "$main" ] || fail "no main window"
    check_centred "$main" "main window"
    # A window of fixed size offers no maximising, here or on its frame.
    if DISPLAY=$game_display xprop -id "$main" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE; then
        fail "the window manager offers to maximise the main window"
    fi
fi
if ! $x11; then
    # Qt draws the title bar on Wayland under mutter, KWin its own, each with a
    # maximise button left of the close button, where it is from the client area's
    # corner; a click there must leave the game as it was, where it is put.
    maximise=(595 -39)
    [ "$compositor" = kwin_wayland ] && maximise=(584 -41)
    xdotool mousemove $((client[0] + maximise[0])) $((client[1] + maximise[1])) click 1 sleep 1
    for _ in $(seq 50); do
        kill -0 "$game" 2>/dev/null || fail "a click on the maximise button ended the program"
        client=($(client_area))
        [ ${#client[@]} -eq 2 ] && break
        sleep 0.1
    done
    [ ${#client[@]} -eq 2 ] || fail "the main window kept another size after a maximise"
    # Nor may a drag of its bottom right corner, just outside the status bar, resize it.
    framed=$(steady_dialog_bounds)
    corner=($((client[0] + client_width + 1)) $((client[1] + client_height + 1)))
    xdotool mousemove "${corner[@]}" mousedown 1 mousemove_relative 40 30 sleep 0.1 \
        mousemove_relative 40 30 sleep 0.3 mouseup 1
    now=
    for _ in $(seq 50); do
        now=$(dialog_bounds 0 0 "${screen[@]}")
        [ "$now" = "$framed" ] && break
        sleep 0.1
    done
    [ "$now" = "$framed" ] || fail "a drag of its corner resized the main window: $framed, now $now"
fi
if [ -n "$compositor" ]; then
    layout_points_at "${client[@]}"
else
    find_layout_points "$main"
fi
# Where the main window alone shows the dialog colour, on its bars.
main_bounds=$(steady_dialog_bounds)

# At least 20 right drops and two wrong ones, one of each bin, each wrong one
# followed at once by the right drop of the same number. The bin is guessed:
# a wrong guess is a wrong drop. Every cue is recorded with when it was caused.
# On GNOME and on Plasma the gestures take turns, and each must be judged at least twice.
desktop=false
[ -n "$compositor" ] || $plasma && desktop=true
gestures=(drag)
$desktop && gestures=(drag click-drag key)
declare -A judged=()
right=0
wrong=0
wrong_odd=0
cues=()
$listening && start_listening
for attempt in $(seq 60); do
    [ "$right" -ge 20 ] && [ "$wrong" -ge 2 ] && [ "$wrong_odd" -ge 1 ] && break
    gesture=${gestures[attempt % ${#gestures[@]}]}
    # A wrong drop is judged as well as a right one.
    judged[$gesture]=$((${judged[$gesture]:-0} + 1))
    before=$(score_look)
    if [ $((RANDOM % 2)) -eq 0 ]; then
        play "$gesture" even
        outcome=$(await_outcome "$before")
        if [ "$outcome" != right ]; then
            # On the even bin the explosion sounds as the message opens.
            cues+=("E@$released")
            answer "$outcome"
            before=$(score_changed "$before")
            [ "$gesture" = drag ] && gesture=quick
            play "$gesture" odd
            wrong=$((wrong + 1))
        fi
    else
        play "$gesture" odd
        outcome=$(await_outcome "$before")
        if [ "$outcome" != right ]; then
            # On the odd bin the explosion sounds once the message is dismissed.
            dismissed=$(now)
            answer "$outcome"
            cues+=("E@$dismissed:$(now)")
            before=$(score_changed "$before")
            [ "$gesture" = drag ] && gesture=quick
            play "$gesture" even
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
for gesture in "${gestures[@]}"; do
    [ "${judged[$gesture]:-0}" -ge 2 ] || fail "only ${judged[$gesture]:-0} drops judged by $gesture"
done
expected=$((right - 3 * wrong))
echo "smoke: $right right drops, $wrong wrong ones"
$listening && check_cues_heard

if $desktop; then
    xdotool key alt+x
else
    xdotool mousemove "${exit_button[@]}" click 1
fi
for _ in $(seq 300); do
    goodbye=$(message_box '^Data ')
    [ -n "$goodbye" ] && break
    sleep 0.1
done
[ -n "$goodbye" ] || fail "no goodbye"
answer "$goodbye"
for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    congratulation=$(message_box '^Smistanumi$')
    [ -n "$congratulation" ] && answer "$congratulation"
    sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the program did not end"
wait "$game" || fail "the program ended with status $?"
# Wayland grants pointer grabs to pop-up menus alone, and Qt warns of every other.
! grep -q 'grabbing the mouse' "$work/program.log" || fail "the program asked for pointer grabs"

records="$XDG_DATA_HOME/smistanumi"
cmp <(printf '%s\r\n' "$expected") "$records/aparidrop.txt" || fail "points file: $(od -c "$records/aparidrop.txt")"
cmp <(printf '%s\r\n' "$name") "$records/paridrop.txt" || fail "name file: $(od -c "$records/paridrop.txt")"
echo "smoke: scored $expected, records written"
