#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt Base and Qt SVG for WebAssembly, once, into a cache folder outside the
# source tree; later runs reuse them until this script, its patches or the way the
# source is found change. It runs on Debian 13, whose emscripten (3.1.69)
# and Qt 6.8.2 (its host tools: moc, rcc, uic) the build needs; build.sh enters a
# Debian 13 root for it on other systems.
# Qt Base comes from Debian's own source package with only its fixes taken from
# upstream; Debian's own changes are for its shared, system-wide build.
# Qt SVG: Debian's source package of it could not be downloaded here, so Qt SVG's
# 6.4.2 source, found as for Windows (../qt-source.sh), is built against this Qt Base.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../qt-source.sh
source "$here/../qt-source.sh"
cache=${SMISTANUMI_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/smistanumi/web}
prefix=$cache/qt-wasm
jobs=${JOBS:-2}
qtsvg_src=$cache/src/qtsvg-everywhere-src-$qtsvg_version
# What the cache was built from, kept in its stamp.
recipe=$(cat "$0" "$here"/*.patch "$here/../qt-source.sh" | sha256sum | cut -d' ' -f1)

# Usage: build-qt.sh [--is-built]
#   With --is-built it builds nothing, and says by its status whether the cache
#   holds Qt as this recipe makes it.
if [[ -f $prefix/.complete && $(<"$prefix/.complete") == "$recipe" ]]; then
    [[ ${1:-} == --is-built ]] || echo "Qt for WebAssembly already in $prefix"
    exit 0
fi
[[ ${1:-} == --is-built ]] && exit 1
mkdir -p "$cache/src"

# Qt SVG's archive is found first, so that a missing one stops the build before
# the long Qt Base part rather than after it. Its unpacked source, if any, goes
# below with the rest, so the archive is needed every time.
find_qtsvg_archive "$cache"

log=$cache/build-qt.log
echo "Building Qt for WebAssembly into $prefix (log: $log)"
exec > >(tee -a "$log") 2>&1
start=$(date +%s)

# Qt finds emscripten through an SDK folder whose .emscripten names where it lies;
# Debian's emscripten is not in one, so a folder that points to it stands in.
emsdk=$cache/emsdk
mkdir -p "$emsdk/upstream"
ln -sfn /usr/share/emscripten "$emsdk/upstream/emscripten"
echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$emsdk/.emscripten"
export EMSDK=$emsdk

# A changed recipe starts again from the downloaded source, unpacked anew with no patch applied.
rm -rf "$prefix"
if [[ -d $cache/src ]]; then
    find "$cache/src" -mindepth 1 -maxdepth 1 -type d \( -name 'qt6-base-*' -o -name 'qtsvg-*' \) \
        -exec rm -rf {} +
fi
if ! qtbase_src=$(qtbase_source "$cache"); then
    # The release that runs this build: its Qt's host tools are the ones it needs.
    # shellcheck source=/dev/null
    download_qtbase_source "$cache" "$(. /etc/os-release && echo "$VERSION_CODENAME")"
    (cd "$cache/src" && dpkg-source --skip-patches -x qt6-base_*.dsc)
    qtbase_src=$(qtbase_source "$cache")
    grep '^upstream_' "$qtbase_src/debian/patches/series" | while read -r fix; do
        patch -d "$qtbase_src" -p1 --quiet <"$qtbase_src/debian/patches/$fix"
    done
    for ours in "$here"/qtbase-*.patch; do
        patch -d "$qtbase_src" -p1 --quiet <"$ours"
    done
fi

# Only what the game needs: Core, Gui, Widgets and the browser's platform plugin,
# optimised for size, without the widgets, dialogs, formats and services that it
# never uses.
rm -rf "$cache/build-qtbase"
mkdir -p "$cache/build-qtbase"
(
    cd "$cache/build-qtbase"
    "$qtbase_src/configure" -platform wasm-emscripten -qt-host-path /usr -prefix "$prefix" \
        -static -release -optimize-size -no-feature-thread -nomake examples -nomake tests \
        -no-feature-sql -no-feature-network -no-feature-testlib -no-feature-printsupport \
        -no-feature-concurrent -no-feature-xml -no-feature-gif -no-feature-jpeg \
        -no-feature-colordialog -no-feature-fontdialog -no-feature-filedialog \
        -no-feature-errormessage -no-feature-wizard -no-feature-mdiarea \
        -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-dial \
        -no-feature-lcdnumber -no-feature-splashscreen -no-feature-undoview \
        -no-feature-undogroup -no-feature-undostack -no-feature-columnview \
        -no-feature-tablewidget -no-feature-treewidget -no-feature-graphicsview \
        -no-feature-dockwidget -no-feature-toolbox -no-feature-fontcombobox \
        -no-feature-keysequenceedit -no-feature-syntaxhighlighter -no-feature-textbrowser \
        -no-feature-textodfwriter -no-feature-textmarkdownreader \
        -no-feature-textmarkdownwriter -no-feature-pdf -no-feature-movie \
        -no-feature-imageformat_ppm -no-feature-imageformat_xbm -no-feature-sessionmanager \
        -no-feature-sharedmemory -no-feature-systemsemaphore -no-feature-filesystemwatcher \
        -no-feature-filesystemmodel -no-feature-fscompleter -no-feature-mimetype-database \
        -no-feature-style-stylesheet -no-feature-whatsthis -no-feature-commandlinkbutton \
        -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)
nice -n 19 cmake --build "$cache/build-qtbase" --parallel "$jobs"
cmake --install "$cache/build-qtbase"
echo "Qt Base built in $(($(date +%s) - start)) s"

if [[ ! -f $qtsvg_src/CMakeLists.txt ]]; then
    tar -C "$cache/src" -xf "$qtsvg_archive"
    patch -d "$qtsvg_src" -p1 --quiet <"$here/qtsvg-private-exports.patch"
fi
rm -rf "$cache/build-qtsvg"
"$prefix/bin/qt-cmake" -S "$qtsvg_src" -B "$cache/build-qtsvg" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
nice -n 19 cmake --build "$cache/build-qtsvg" --parallel "$jobs"
cmake --install "$cache/build-qtsvg"

echo "Qt for WebAssembly built in $(($(date +%s) - start)) s"
echo "$recipe" >"$prefix/.complete"
