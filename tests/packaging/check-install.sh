#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build under a throwaway prefix, as a user does into ~/.local, and
# checks that the command of the menu entry lies in the prefix's bin/, which is on
# the PATH of every desktop, with the cues at the path the program looks for them.
# Usage: check-install.sh <build dir> <scratch dir>
set -euo pipefail
build=$1
prefix=$2/prefix
id=io.github.smistanumi.Smistanumi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix/share/applications/$id.desktop")
[ -x "$prefix/bin/$command" ] || fail "the menu entry starts '$command', which is not in $prefix/bin"
PATH="$prefix/bin:$PATH" env -u DISPLAY -u WAYLAND_DISPLAY "$command" --version >/dev/null \
    || fail "'$command' does not start from the PATH"
[ -f "$prefix/share/games/smistanumi/laser.wav" ] || fail "the cues are not installed"
