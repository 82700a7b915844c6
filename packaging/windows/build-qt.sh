#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt Base and Qt SVG 6.4.2 for 64-bit Windows with MinGW-w64, once,
# into a cache folder outside the source tree; later runs reuse them.
# Qt Base comes from Debian's own source package, so it matches the host's
# Qt 6.4.2 whose tools (moc, rcc, uic) the cross-build runs.
# Qt SVG's source archive is found as ../qt-source.sh says, and checked against a
# known SHA-256.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../qt-source.sh
source "$here/../qt-source.sh"
cache=${SMISTANUMI_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/smistanumi/windows}
qt_version=6.4.2
prefix=$cache/qt-$qt_version-mingw64
jobs=${JOBS:-2}
qtsvg_src=$cache/src/qtsvg-everywhere-src-$qt_version

if [[ -f $prefix/.complete ]]; then
    echo "Qt $qt_version for MinGW-w64 already in $prefix"
    exit 0
fi

mkdir -p "$cache/src"

# Qt SVG's archive is found first, so that a missing one stops the build before
# the long Qt Base part rather than after it.
if [[ ! -f $qtsvg_src/CMakeLists.txt ]]; then
    find_qtsvg_archive "$cache"
fi

log=$cache/build-qt.log
echo "Building Qt $qt_version for MinGW-w64 into $prefix (log: $log)"
exec > >(tee -a "$log") 2>&1
start=$(date +%s)

# Debian 12's source package of Qt Base, the Qt whose tools the cross-build runs.
if ! qtbase_src=$(qtbase_source "$cache"); then
    download_qtbase_source "$cache" bookworm 6.4.2+dfsg-10
    (cd "$cache/src" && dpkg-source -x qt6-base_*.dsc)
    qtbase_src=$(qtbase_source "$cache")
    # Debian leaves out the Wintab headers (src/3rdparty/wintab), which the Windows
    # platform plugin needs only for Wintab tablets; pens still work through
    # Windows' pointer messages.
    patch -d "$qtbase_src" -p1 <"$here/qtbase-without-wintab.patch"
fi

common=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)

# Only what the game needs: Core, Gui, Widgets and the Windows platform
# plugin (OpenGL stays on: 6.4.2's Windows plugin does not build without it).
cmake -S "$qtbase_src" -B "$cache/build-qtbase" "${common[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_pkg_config=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_sql=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF
nice -n 19 cmake --build "$cache/build-qtbase" -j "$jobs"
cmake --install "$cache/build-qtbase"
echo "Qt Base built in $(( $(date +%s) - start )) s"

# Qt SVG, against the Qt Base just built.
# The archive's name and SHA-256 go into the notices shipped with the game.
if [[ ! -f $qtsvg_src/CMakeLists.txt ]]; then
    tar -C "$cache/src" -xf "$qtsvg_archive"
    printf '%s  %s\n' "$qtsvg_sha256" "$(basename "$qtsvg_archive")" >"$qtsvg_src.sha256"
fi
"$prefix/bin/qt-cmake" -S "$qtsvg_src" \
    -B "$cache/build-qtsvg" "${common[@]}" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
nice -n 19 cmake --build "$cache/build-qtsvg" -j "$jobs"
cmake --install "$cache/build-qtsvg"

echo "Qt $qt_version for MinGW-w64 built in $(( $(date +%s) - start )) s"
touch "$prefix/.complete"
