#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt Base and Qt SVG for WebAssembly, once, into a cache folder outside the
# source tree; later runs reuse them. It runs on Debian 13, whose emscripten (3.1.69)
# and Qt 6.8.2 (its host tools: moc, rcc, uic) the build needs; build.sh enters a
# Debian 13 root for it on other systems.
# Qt Base comes from Debian's own source package with only its fixes taken from
# upstream; Debian's own changes are for its shared, system-wide build.
# Qt SVG: Debian's source package of it could not be downloaded here, so Qt SVG's
# 6.4.2 source (SMISTANUMI_QTSVG_ARCHIVE=<file>, else ../shared/thirdparty beside the
# source tree, as for Windows) is built against this Qt Base.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${SMISTANUMI_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/smistanumi/web}
prefix=$cache/qt-wasm
jobs=${JOBS:-2}
qtsvg_version=6.4.2
qtsvg_src=$cache/src/qtsvg-everywhere-src-$qtsvg_version
qtsvg_sha256=52e2c37abec731e77f8df7b10ea6cabe8c6823079a4d8fb22b0bbad65a9aaf98

if [[ -f $prefix/.complete ]]; then
    echo "Qt for WebAssembly already in $prefix"
    exit 0
fi
mkdir -p "$cache/src"

# The archive named, else one that build.sh put in the cache, else the one beside
# the source tree.
qtsvg_archive=${SMISTANUMI_QTSVG_ARCHIVE:-$cache/src/qtsvg-$qtsvg_version.tar.xz}
if [[ ! -f $qtsvg_archive ]]; then
    qtsvg_archive=$here/../../../shared/thirdparty/qtsvg-$qtsvg_version.tar.xz
fi
if [[ ! -f $qtsvg_src/CMakeLists.txt ]]; then
    if [[ ! -f $qtsvg_archive ]] || [[ $(sha256sum "$qtsvg_archive" | cut -d' ' -f1) != "$qtsvg_sha256" ]]; then
        echo "build-qt.sh: Qt SVG $qtsvg_version's source archive (SHA-256 $qtsvg_sha256) is needed:" \
            "name it with SMISTANUMI_QTSVG_ARCHIVE=<file>" >&2
        exit 1
    fi
fi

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

if ! ls "$cache"/src/qt6-base-*/CMakeLists.txt >/dev/null 2>&1; then
    src_list=/etc/apt/sources.list.d/smistanumi-debian-src.sources
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
        ! grep -qs '^deb-src' /etc/apt/sources.list; then
        # shellcheck source=/dev/null
        codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
        cat >"$src_list" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        apt-get update -qq
    fi
    (cd "$cache/src" && apt-get source --download-only qt6-base)
    (cd "$cache/src" && dpkg-source --skip-patches -x qt6-base_*.dsc)
    qtbase_src=$(ls -d "$cache"/src/qt6-base-*/ | head -n1)
    grep '^upstream_' "$qtbase_src/debian/patches/series" | while read -r fix; do
        patch -d "$qtbase_src" -p1 --quiet <"$qtbase_src/debian/patches/$fix"
    done
    patch -d "$qtbase_src" -p1 --quiet <"$here/qtbase-wasm-accessibility.patch"
fi
qtbase_src=$(ls -d "$cache"/src/qt6-base-*/ | head -n1)

# Only what the game needs: Core, Gui, Widgets and the browser's platform plugin.
rm -rf "$cache/build-qtbase"
mkdir -p "$cache/build-qtbase"
(
    cd "$cache/build-qtbase"
    "$qtbase_src/configure" -platform wasm-emscripten -qt-host-path /usr -prefix "$prefix" \
        -static -release -no-feature-thread -nomake examples -nomake tests \
        -no-feature-sql -no-feature-network -no-feature-testlib -no-feature-printsupport \
        -no-feature-concurrent -no-feature-xml -no-feature-gif -no-feature-jpeg \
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
touch "$prefix/.complete"
