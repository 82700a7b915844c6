# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later

# Finds the windows that a program shows on an X server, by title, and where their client area lies. Sourced.
# shellcheck shell=bash

# The id of a shown window whose title matches, other than the one given, or
# nothing when none shows within the given tenths of a second (30 s by default).
# Given a process id, only that process's own windows count: the title alone
# also finds a frame that a window manager's helper titles as the window it
# holds, as mutter 48's mutter-x11-frames does.
wait_window() {
    local title=$1 other=${2:-none} tenths=${3:-300} owner=() id
    [ -n "${4:-}" ] && owner=(--all --pid "$4")
    for _ in $(seq "$tenths"); do
        for id in $(xdotool search --onlyvisible "${owner[@]}" --name "$title" 2>/dev/null); do
            if [ "$id" != "$other" ]; then
                echo "$id"
                return
            fi
        done
        sleep 0.1
    done
}

# The client area's place and size as the shell variables X, Y, WIDTH and HEIGHT,
# on the screen, whether or not a window manager's frame holds the window.
client_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { print "X=" $NF }
        /Absolute upper-left Y:/ { print "Y=" $NF }
        /^ *Width:/ { print "WIDTH=" $NF }
        /^ *Height:/ { print "HEIGHT=" $NF }'
}
