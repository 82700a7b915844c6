# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later

# Where the game's main window shows what the scripts press, drag at and look at, on the screen. Sourced.
# shellcheck shell=bash
# Its variables are for the scripts that source it.
# shellcheck disable=SC2034
# shellcheck source-path=SCRIPTDIR source=x-windows.sh
source "$(dirname "${BASH_SOURCE[0]}")/x-windows.sh"

# The client area lies below the menu bar, 632 x 644 px with the status bar; the
# form above the status bar is 624 px high.
client_width=632
client_height=644
form_height=624
# The form's widgets as left, top, width and height in the client area.
numeri=(192 80 241 372)
lstpari=(440 88 181 96)
lstdispari=(8 88 181 96)
cmdExit=(504 8 121 65)
Lblpunteggio=(64 352 70 29)

# Sets, from the client area's left and top on the screen, left and top and the
# places on the screen as arrays: first_number, numeri_middle, even_bin, odd_bin
# and exit_button as points, numeri_inside and score_label as rectangles.
layout_points_at() {
    left=$1
    top=$2
    first_number=($((left + numeri[0] + 40)) $((top + numeri[1] + 25))) # its first entry
    numeri_middle=($((left + numeri[0] + numeri[2] / 2)) $((top + numeri[1] + numeri[3] / 2)))
    # Inside numeri, clear of its frame and its first entry's edge.
    numeri_inside=($((left + numeri[0] + 8)) $((top + numeri[1] + 10)) 200 350)
    even_bin=($((left + lstpari[0] + lstpari[2] / 2)) $((top + lstpari[1] + lstpari[3] / 2)))
    odd_bin=($((left + lstdispari[0] + lstdispari[2] / 2)) $((top + lstdispari[1] + lstdispari[3] / 2)))
    exit_button=($((left + cmdExit[0] + cmdExit[2] / 2)) $((top + cmdExit[1] + cmdExit[3] / 2)))
    # Inside its sunken border.
    score_label=($((left + Lblpunteggio[0] + 2)) $((top + Lblpunteggio[1] + 2))
                 $((Lblpunteggio[2] - 4)) $((Lblpunteggio[3] - 4)))
}

# The same from a shown main window's id, with menu_bar_height, the height
# of its menu bar above the client area, inside the window.
find_layout_points() {
    local X Y WIDTH HEIGHT
    eval "$(client_geometry "$1")"
    menu_bar_height=$((HEIGHT - client_height))
    layout_points_at "$X" $((Y + menu_bar_height))
}
