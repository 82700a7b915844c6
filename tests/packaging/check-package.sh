#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, has lintian find neither an error nor a warning in it,
# unpacks it into a throwaway root and checks that it holds exactly the installed
# game in Debian's layout for games, that every file naming the version names the
# package's, that it depends on the package of every Qt library its program links
# and on SDL2, which it loads, and that the unpacked program plays a game.
# Usage: check-package.sh <build dir> <scratch dir> <font alternatives> <smoke script> <its helpers...>
# where the font alternatives are the faces the layout fits, as in "a | b".
set -euo pipefail
build=$1
scratch=$2
fonts=$3
smoke=$4
shift 4
id=io.github.smistanumi.Smistanumi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log"; fail "cpack could not build the package"; }
debs=("$scratch"/smistanumi_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one smistanumi_*.deb, found: ${debs[*]}"
deb=${debs[0]}
lintian --fail-on error,warning "$deb" || fail "lintian finds fault with the package"
root=$scratch/root
dpkg -x "$deb" "$root"

# Where lintian judges the metainfo by AppStream 1.0, the package says why it has no
# home page.
lintian_note=
lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1 \
    && lintian_note=$'\n'usr/share/lintian/overrides/smistanumi
expected="usr/games/smistanumi
usr/share/applications/$id.desktop
usr/share/doc/smistanumi/changelog.gz
usr/share/doc/smistanumi/copyright
usr/share/games/smistanumi/esplosi.wav
usr/share/games/smistanumi/laser.wav
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg$lintian_note
usr/share/man/man6/smistanumi.6.gz
usr/share/metainfo/$id.metainfo.xml"
actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the package holds
$actual
instead of
$expected"

program=$root/usr/games/smistanumi
[ -x "$program" ] || fail "the program is not executable"
for cue in laser esplosi; do
    file -b "$root/usr/share/games/smistanumi/$cue.wav" | grep -q '^RIFF (little-endian) data, WAVE audio' \
        || fail "$cue.wav is not a WAV file"
done
file -b "$root/usr/share/icons/hicolor/48x48/apps/$id.png" | grep -q '^PNG image data, 48 x 48,' \
    || fail "the theme's raster icon is not a 48 px PNG"

# The installed metainfo must find the desktop file it launches.
validate=$(dirname "$0")/appstream-validate.sh
"$validate" validate-tree "$root" >/dev/null \
    || { "$validate" validate-tree "$root"; fail "the installed tree does not validate"; }

version=$(dpkg-deb -f "$deb" Version)
grep -m 1 '<release ' "$root/usr/share/metainfo/$id.metainfo.xml" | grep -qF "version=\"$version\"" \
    || fail "the metainfo's newest release is not $version"
changelog_version=$(zcat "$root/usr/share/doc/smistanumi/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog's newest entry is $changelog_version, not $version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version)" = "smistanumi $version" ] \
    || fail "the program does not say that it is version $version"
zcat "$root/usr/share/man/man6/smistanumi.6.gz" | grep -q "^\.TH SMISTANUMI 6 .*\"smistanumi $version\"" \
    || fail "the manual page is not that of version $version"

depends=$(dpkg-deb -f "$deb" Depends)
libraries=$(readelf -d "$program" | sed -n 's/.*Shared library: \[\(libQt6[^]]*\)\]/\1/p')
grep -q '^libQt6' <<<"$libraries" || fail "the program links no Qt 6 library"
# The cues' library is loaded when the first drag begins, so readelf cannot see it.
[[ ", $depends," =~ ,\ libsdl2-2\.0-0[\ ,] ]] || fail "Depends ($depends) does not name libsdl2-2.0-0, which plays the cues"
for library in $libraries; do
    owner=$(dpkg -S "*/$library" | head -n 1 | cut -d: -f1)
    [[ ", $depends," =~ ,\ $owner[\ ,] ]] || fail "Depends ($depends) does not name $owner, which holds $library"
done

# Without a face of Arial's widths the window's texts spill out of their labels, and
# a face the layout's test has not run with may cut them.
[[ ", $depends," == *", $fonts,"* ]] \
    || fail "Depends ($depends) does not ask for exactly the faces the layout fits ($fonts)"

bash "$smoke" --cues "$root/usr/share/games/smistanumi" "$program" "$@"
