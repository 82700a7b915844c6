#!/bin/bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the Windows build under Wine as a player would, in a private X server
# and a fresh Wine prefix: installs it with its installer, silently, starts the
# installed program from its Start-menu shortcut, answers the name dialog and
# the greeting, makes a right and a wrong drop with real pointer events, leaves
# with Alt+X and checks the bytes of the two record files in %LOCALAPPDATA%.
# Where a PulseAudio server can be started, it listens for the cues as well.
# It checks the notices of every licence among the installed files, the version
# that the program file and the list of installed apps show, then uninstalls,
# and checks that only the record is left.
# Usage: wine-smoke.sh <installer.exe> [screenshot.png]
set -euo pipefail

installer=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
screenshot=${2:-}
name=Anna
work=$(mktemp -d)
source "$(dirname "$0")/../../scripts/private-session.sh"
# shellcheck source-path=SCRIPTDIR source=../../scripts/window-points.sh
source "$(dirname "$0")/../../scripts/window-points.sh"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# Wine links the prefix's folders to the home folder's and adds menu entries
# there: a home of its own keeps the user's untouched.
export HOME=$work/home
mkdir "$HOME"
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
# No .NET nor HTML engine: the game needs neither, and Wine would offer to fetch
# them. No menu entries: making them holds the program file open, which the
# uninstaller must remove.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Names without accents keep the record's bytes the same in every code page.
export LC_ALL=C.UTF-8

cleanup() {
    "$wineserver" -k 2>/dev/null || true
    end_session
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "wine-smoke: $*" >&2
    [ -f "$work/program.log" ] && sed 's/^/smistanumi: /' "$work/program.log" >&2
    exit 1
}

start_x_server
if ! command -v parec >/dev/null || ! command -v sox >/dev/null || ! start_sound_server smoke; then
    echo "wine-smoke: no PulseAudio server, parec or sox here: the cues go unheard"
fi

start=$(date +%s)
timeout 180 "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot failed"
timeout 60 "$wineserver" -w || fail "the new Wine prefix did not settle"
echo "wine-smoke: a fresh Wine prefix in $(($(date +%s) - start)) s"

timeout 120 "$wine" "$installer" /S >"$work/install.log" 2>&1 || fail "the installer failed"
user_dir=$(echo "$WINEPREFIX"/drive_c/users/"$(id -un)")
installed="$user_dir/AppData/Local/Programs/Smistanumi"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Smistanumi.lnk"
for file in smistanumi.exe laser.wav esplosi.wav Disinstalla.exe platforms/qwindows.dll; do
    [ -f "$installed/$file" ] || fail "the installer did not put down $file"
done
[ -f "$shortcut" ] || fail "the installer made no Start-menu shortcut"
echo "wine-smoke: installed $(find "$installed" -type f | wc -l) files without asking"

# Every library has its notice, and every licence text that the notices name is there.
notices=$installed/licenses/NOTICES.txt
[ -f "$notices" ] || fail "no licenses\\NOTICES.txt"
cmp <(tr -d '\r' <"$installed/licenses/GPL-3.0-or-later.txt") "$source_dir/LICENSES/GPL-3.0-or-later.txt" \
    || fail "the game's licence text differs from LICENSES/GPL-3.0-or-later.txt"
while read -r file; do
    grep -qF " ${file#./}" "$notices" || fail "no notice for ${file#./}"
done < <(cd "$installed" && find . -name '*.dll' -o -name '*.qm')
while read -r text; do
    [ -s "$installed/licenses/$text" ] || fail "the notices name licenses/$text, which is not there"
done < <(grep -oE '[A-Za-z0-9_./-]+\.(txt|patch)' "$notices" | sort -u)
echo "wine-smoke: a notice for each of the $(find "$installed" -name '*.dll' | wc -l) DLLs, with" \
    "$(find "$installed/licenses" -type f | wc -l) files of licences"

# What Windows shows under the program file's Properties > Details, and in the
# list of installed apps.
version=$(awk '/^project\(smistanumi/ { p = 1 } p && $1 == "VERSION" { print $2; exit }' "$source_dir/CMakeLists.txt")
resources=$(x86_64-w64-mingw32-windres -J coff -O rc -i "$installed/smistanumi.exe")
for value in "FileVersion\", \"$version\"" "ProductVersion\", \"$version\"" "ProductName\", \"Smistanumi\"" \
    "FileDescription\", \"Smistanumi - Pari e Dispari\"" "LegalCopyright\", \"Copyright (C) 2026 Gli sviluppatori"; do
    grep -qF "VALUE \"$value" <<<"$resources" || fail "smistanumi.exe has no $value in its version resource"
done
grep -qF "FILEVERSION ${version//./, }, 0" <<<"$resources" || fail "smistanumi.exe's numeric file version is not $version"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Smistanumi'
entry=$("$wine" reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
grep -qE "^ +DisplayVersion +REG_SZ +$version\$" <<<"$entry" || fail "the uninstall entry shows no version $version: $entry"
grep -qE '^ +Publisher +REG_SZ +Gli sviluppatori di Smistanumi$' <<<"$entry" || fail "the uninstall entry names no publisher"
echo "wine-smoke: smistanumi.exe and the uninstall entry carry version $version"

answer() {
    local id=$1
    shift
    # Bounded: xdotool waits for ever for a focus that Wine, on a busy machine, never gives.
    timeout 20 xdotool windowfocus --sync "$id" || fail "the window $id took no focus"
    sleep 0.3
    [ $# -gt 0 ] && xdotool type --delay 40 "$1"
    xdotool key Return
}

# Wine runs its own drag loop, which reads the pointer as it moves.
drag() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $(($1 + ($3 - $1) * step / 10)) $(($2 + ($4 - $2) * step / 10))
        sleep 0.08
    done
    sleep 0.2
    xdotool mouseup 1
}

if $listening; then
    parec --latency-msec=20 -d smoke.monitor --file-format=wav "$work/heard.wav" &
    recorder=$!
    background+=($recorder)
fi

# As from the Start menu: the shortcut starts the installed program.
"$wine" start /wait "C:\\users\\$(id -un)\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Smistanumi.lnk" \
    >"$work/program.log" 2>&1 &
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
sleep 1
find_layout_points "$main"
[ -n "$screenshot" ] && import -window root "$screenshot"

# Each first number goes to the even bin until one is odd: the right drops
# before it score 1 each, the wrong one costs 3. An odd first number stays in
# place after the warning and goes on to the odd bin. In text order a batch puts
# at most 23 even numbers before its first odd one (step 2 up to 128: 10, 100 ...
# 128, 12 ... 18, 2, 20, 200, then 205), so 30 drops always meet one.
right=0
wrong=
for _ in $(seq 30); do
    drag "${first_number[@]}" "${even_bin[@]}"
    wrong=$(wait_window '^Hai perso 3 punti$' none 40)
    [ -n "$wrong" ] && break
    right=$((right + 1))
done
[ -n "$wrong" ] || fail "thirty even numbers in a row, or the drops go nowhere"
answer "$wrong"
if [ "$right" -eq 0 ]; then
    drag "${first_number[@]}" "${odd_bin[@]}"
    right=1
fi
expected=$((right - 3))
echo "wine-smoke: $right right drops and a wrong one"

sleep 1.5
# Found anew, as the boxes are: under Wine the id found before the drops was
# once gone by now (BadWindow), on a busy machine.
main=$(wait_window '^Smistanumi- Pari e Dispari$')
[ -n "$main" ] || fail "no main window after the drops"
timeout 20 xdotool windowfocus --sync "$main" || fail "the main window took no focus"
xdotool key alt+x
goodbye=$(wait_window '^Data ')
[ -n "$goodbye" ] || fail "no goodbye after Alt+X"
answer "$goodbye"
# Wine's start waits for a program file, not for the target of a shortcut: the
# game is watched through its own process.
for _ in $(seq 150); do
    pgrep -f 'smistanumi\.exe' >/dev/null || break
    congratulation=$(xdotool search --onlyvisible --name '^Smistanumi$' 2>/dev/null | head -n1 || true)
    [ -n "$congratulation" ] && answer "$congratulation"
    sleep 0.1
done
pgrep -f 'smistanumi\.exe' >/dev/null && fail "the program did not end"
wait "$game" || fail "the shortcut did not start the program: status $?"
# Every Windows process of the prefix has ended, the game's included.
timeout 60 "$wineserver" -w || fail "the program did not end"

if $listening; then
    kill "$recorder"
    wait "$recorder" 2>/dev/null || true
    # Every cue is louder than the silence between them; a right drop's laser is
    # a short zap, the explosion sounds for about a second.
    sox "$work/heard.wav" "$work/audible.wav" silence 1 0.01 2% -1 0.05 2% 2>/dev/null
    audible=$(soxi -D "$work/audible.wav")
    peak=$(sox "$work/heard.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }')
    echo "wine-smoke: heard ${audible} s of sound, peak ${peak}"
    awk -v a="$audible" -v p="$peak" 'BEGIN { exit !(a > 0.5 && p > 0.05) }' \
        || fail "the cues were not heard"
fi

records="$user_dir/AppData/Local/smistanumi"
cmp <(printf '%s\r\n' "$expected") "$records/aparidrop.txt" || fail "points file: $(od -c "$records/aparidrop.txt")"
cmp <(printf '%s\r\n' "$name") "$records/paridrop.txt" || fail "name file: $(od -c "$records/paridrop.txt")"
echo "wine-smoke: scored $expected, records written in %LOCALAPPDATA%\\smistanumi"

timeout 120 "$wine" "$installed/Disinstalla.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
# The uninstaller copies itself elsewhere and returns at once; the copy does the work.
timeout 60 "$wineserver" -w || true
[ -e "$installed" ] && fail "the uninstaller left $(find "$installed" | head -n3)"
[ -e "$shortcut" ] && fail "the uninstaller left the shortcut"
[ -f "$records/aparidrop.txt" ] && [ -f "$records/paridrop.txt" ] || fail "the uninstaller took the record"
echo "wine-smoke: uninstalled; the record stays"
