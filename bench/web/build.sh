#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the browser bench's floor, the bare name dialog of bench/web/Floor.cpp,
# with the Qt for WebAssembly that packaging/web/build.sh keeps in its cache, into
# a site of its own: OUT/floor-site. Like the game's site, on a system whose archive
# offers no Qt 6.8 and emscripten for it (Debian 12) it is built in the Debian 13
# root (scripts/other-release.sh). Qt for WebAssembly must be built already, and
# the game's site in the same OUT, whose face the floor's dialog is drawn in.
# Usage: bench/web/build.sh OUT
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[[ $# -eq 1 ]] || { echo "usage: bench/web/build.sh OUT" >&2; exit 2; }
out=$(mkdir -p "$1" && cd "$1" && pwd)
cache=${SMISTANUMI_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/smistanumi/web}
qt=$cache/qt-wasm
jobs=${JOBS:-2}

SMISTANUMI_WEB_CACHE=$cache "$source_dir/packaging/web/build-qt.sh" --is-built \
    || { echo "build.sh: Qt for WebAssembly is not in $qt yet" >&2; exit 3; }

# As packaging/web/build.sh decides where the game's site is built.
offers() {
    local version
    version=$(apt-cache show --no-all-versions "$1" 2>/dev/null | sed -n 's/^Version: //p' | head -n1)
    [[ -n $version ]] && dpkg --compare-versions "$version" ge "$2"
}
if ! offers qt6-base-dev 6.8 || ! offers emscripten 3.1.56; then
    exec "$source_dir/scripts/other-release.sh" exec "$source_dir" "$out" "$cache" -- \
        env SMISTANUMI_WEB_CACHE="$cache" JOBS="$jobs" "$source_dir/bench/web/build.sh" "$out"
fi

"$source_dir/scripts/install-deps.sh" build web
export EMSDK=$cache/emsdk
# The regular style of the game's face, as the game's build cut it down.
face=$(find "$out/target" -path '*/fonts/*-Regular.ttf' -print -quit)
"$qt/bin/qt-cmake" -S "$source_dir/bench/web" -B "$out/floor" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DSMISTANUMI_FLOOR_FACE="$face" >/dev/null
nice -n 10 cmake --build "$out/floor" --parallel "$jobs"
rm -rf "$out/floor-site"
cmake --install "$out/floor" --prefix "$out/floor-site" >/dev/null
echo "The floor's site: $out/floor-site"
