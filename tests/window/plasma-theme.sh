#!/bin/bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test of the window under KDE Plasma's platform theme, with the settings
# Plasma of the given major version leaves once a colour scheme and the fonts are
# chosen (scripts/private-session.sh), and its session's variables. The test is
# told the face and the window colour the theme must give. With QT_QPA_PLATFORM=xcb
# it runs in a private X server: Plasma 5 has no theme for Qt 6, whose programs
# get Qt's own KDE theme there, which only Qt's X11 and Wayland platforms offer.
# Usage: plasma-theme.sh SCHEME PLASMA_VERSION TEST [ARGUMENT...]
set -euo pipefail

scheme=$1
version=$2
shift 2
work=$(mktemp -d)
source "$(dirname "$0")/../../scripts/private-session.sh"
trap end_session EXIT
trap 'exit 1' INT TERM

fail() {
    echo "plasma-theme: $*" >&2
    exit 1
}

plasma_session "$scheme" "$version"
if [ "${QT_QPA_PLATFORM:-}" = xcb ]; then
    start_x_server
    relax_sanitizers_for_desktop true
fi
settings=$work/config/kdeglobals
face=$(sed -n 's/^font=\([^,]*\),.*/\1/p' "$settings")
window=$(awk -F= '/^\[/ { group = $0 }
    group == "[Colors:Window]" && $1 == "BackgroundNormal" {
        split($2, rgb, ","); printf "#%02x%02x%02x", rgb[1], rgb[2], rgb[3] }' "$settings")
env "${plasma_env[@]}" SMISTANUMI_DESKTOP_FONT="$face" SMISTANUMI_DESKTOP_WINDOW="$window" "$@"
