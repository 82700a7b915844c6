#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Smistanumi for web browsers with Qt for WebAssembly, into a folder of
# static files that any web server can serve: index.html, the program's .js and
# .wasm, Qt's loader, the icons, the two cues, the app's manifest and the service
# worker that keeps them for playing offline, with compressed copies of the larger
# files beside them. Qt for WebAssembly is built once (about 15 minutes on two
# cores) into a cache folder outside the tree and reused.
# The build needs Debian 13's emscripten and Qt 6.8; on a system whose archive
# offers older ones (Debian 12), it runs in the Debian 13 root that the test
# command keeps (scripts/other-release.sh), with Qt's cache and the folders it
# works in bound into it.
# Usage: packaging/web/build.sh [--if-qt-cached] [output folder]
#   The output folder is build-web by default; the site is made in its "site".
#   With --if-qt-cached it builds nothing and exits with status 3 when Qt for
#   WebAssembly is not in its cache yet.
#   Qt SVG's source archive is taken as build-qt.sh says.
set -euo pipefail

if_cached=false
while [[ ${1:-} == --* ]]; do
    case $1 in
        --if-qt-cached) if_cached=true; shift ;;
        *) echo "build.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mkdir -p "${1:-$source_dir/build-web}" && cd "${1:-$source_dir/build-web}" && pwd)
cache=${SMISTANUMI_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/smistanumi/web}
qt=$cache/qt-wasm
jobs=${JOBS:-2}
site=$out/site

if $if_cached && ! SMISTANUMI_WEB_CACHE=$cache "$source_dir/packaging/web/build-qt.sh" --is-built; then
    exit 3
fi

# Whether this system's archive offers the emscripten and the Qt that the build
# needs: Qt for WebAssembly 6.8 runs the host's Qt tools of the same version.
offers() {
    local version
    version=$(apt-cache show --no-all-versions "$1" 2>/dev/null | sed -n 's/^Version: //p' | head -n1)
    [[ -n $version ]] && dpkg --compare-versions "$version" ge "$2"
}
if ! offers qt6-base-dev 6.8 || ! offers emscripten 3.1.56; then
    mkdir -p "$cache/src"
    # Qt SVG's source lies beside the source tree here, out of the root's sight: a
    # copy goes into the cache, which the root sees.
    # shellcheck source-path=SCRIPTDIR source=../qt-source.sh
    source "$source_dir/packaging/qt-source.sh"
    copied=$cache/src/qtsvg-$qtsvg_version.tar.xz
    if [[ -f $thirdparty/qtsvg-$qtsvg_version.tar.xz && ! -f $copied ]]; then
        cp "$thirdparty/qtsvg-$qtsvg_version.tar.xz" "$copied"
    fi
    if [[ -n ${SMISTANUMI_QTSVG_ARCHIVE:-} ]]; then
        cp "$SMISTANUMI_QTSVG_ARCHIVE" "$copied"
    fi
    echo "Building in the Debian 13 root: this system offers no emscripten and Qt 6.8 for it"
    exec "$source_dir/scripts/other-release.sh" exec "$source_dir" "$out" "$cache" -- \
        env SMISTANUMI_WEB_CACHE="$cache" JOBS="$jobs" \
        SMISTANUMI_WEB_CMAKE_OPTIONS="${SMISTANUMI_WEB_CMAKE_OPTIONS:-}" \
        ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"} \
        "$source_dir/packaging/web/build.sh" "$out"
fi

"$source_dir/scripts/install-deps.sh" build web
SMISTANUMI_WEB_CACHE=$cache JOBS=$jobs "$source_dir/packaging/web/build-qt.sh"
# Qt finds emscripten through the SDK folder that build-qt.sh made.
export EMSDK=$cache/emsdk

# The cue generator and the icon renderer run during the build, so they come from
# a build for this system.
host=$out/host
"$source_dir/packaging/host-tools.sh" "$host" "$jobs"

"$qt/bin/qt-cmake" -S "$source_dir" -B "$out/target" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSMISTANUMI_HOST_TOOLS="$host/SmistanumiHostTools.cmake" ${SMISTANUMI_WEB_CMAKE_OPTIONS:-}
nice -n 10 cmake --build "$out/target" --parallel "$jobs"
rm -rf "$site"
# Installing compresses the larger files at best quality (prepare-site.py), once
# for each new program: a few minutes.
JOBS=$jobs nice -n 10 cmake --install "$out/target" --prefix "$site"
echo "Site for web browsers: $site"
