#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt Base and Qt SVG 6.4.2 for 64-bit Windows with MinGW-w64, once,
# into a cache folder outside the source tree; later runs reuse them.
# Qt Base comes from Debian's own source package, so it matches the host's
# Qt 6.4.2 whose tools (moc, rcc, uic) the cross-build runs.
# Qt SVG's source archive is the one named by SMISTANUMI_QTSVG_ARCHIVE, else
# ../shared/thirdparty/qtsvg-6.4.2.tar.xz beside the source tree, else Qt's
# official archive, downloaded; each is checked against a known SHA-256.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${SMISTANUMI_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/smistanumi/windows}
qt_version=6.4.2
prefix=$cache/qt-$qt_version-mingw64
jobs=${JOBS:-2}
qtsvg_src=$cache/src/qtsvg-everywhere-src-$qt_version
qtsvg_url=https://download.qt.io/official_releases/qt/${qt_version%.*}/$qt_version/submodules/qtsvg-everywhere-src-$qt_version.tar.xz
# Qt's official archive (Debian's qt6-svg_6.4.2.orig.tar.xz is the same file),
# and the archive of the v6.4.2 tag of Qt's repository in ../shared/thirdparty,
# which is another file.
qtsvg_known_sha256=(
    b746af3cb1793621d8ed7eae38d9ad5a15541dc2742031069f2ae3fe87590314
    52e2c37abec731e77f8df7b10ea6cabe8c6823079a4d8fb22b0bbad65a9aaf98
)

if [[ -f $prefix/.complete ]]; then
    echo "Qt $qt_version for MinGW-w64 already in $prefix"
    exit 0
fi

mkdir -p "$cache/src"

# Prints the SHA-256 of a Qt SVG archive when it is one of the known ones.
known_qtsvg() {
    local sum
    sum=$(sha256sum "$1" | cut -d' ' -f1)
    [[ " ${qtsvg_known_sha256[*]} " == *" $sum "* ]] && echo "$sum"
}

# Qt SVG's archive is found first, so that a missing one stops the build before
# the long Qt Base part rather than after it.
qtsvg_archive=
if [[ ! -f $qtsvg_src/CMakeLists.txt ]]; then
    shared=$here/../../../shared/thirdparty/qtsvg-$qt_version.tar.xz
    downloaded=$cache/src/qtsvg-everywhere-src-$qt_version.tar.xz
    if [[ -n ${SMISTANUMI_QTSVG_ARCHIVE:-} ]]; then
        qtsvg_archive=$(realpath -m "$SMISTANUMI_QTSVG_ARCHIVE")
    elif [[ -f $shared ]]; then
        qtsvg_archive=$(realpath "$shared")
    elif [[ -f $downloaded ]]; then
        qtsvg_archive=$downloaded
    else
        echo "Downloading $qtsvg_url"
        if curl -fsSL --retry 2 -o "$downloaded.part" "$qtsvg_url"; then
            mv "$downloaded.part" "$downloaded"
            qtsvg_archive=$downloaded
        else
            rm -f "$downloaded.part"
        fi
    fi
    if [[ -z $qtsvg_archive || ! -f $qtsvg_archive ]] || ! qtsvg_sha256=$(known_qtsvg "$qtsvg_archive"); then
        cat >&2 <<NEEDED
build-qt.sh: Qt SVG $qt_version's source is needed: ${qtsvg_archive:-none was found here, nor downloaded}${qtsvg_archive:+ is not a known archive of it}.
Download Qt's official archive
  $qtsvg_url
(SHA-256 ${qtsvg_known_sha256[0]}), or take Debian's
qt6-svg_$qt_version.orig.tar.xz, which is the same file, and name it:
  packaging/windows/build.sh --qtsvg-archive <file>
or SMISTANUMI_QTSVG_ARCHIVE=<file> in the environment.
NEEDED
        exit 1
    fi
fi

log=$cache/build-qt.log
echo "Building Qt $qt_version for MinGW-w64 into $prefix (log: $log)"
exec > >(tee -a "$log") 2>&1
start=$(date +%s)

# Debian's source package of Qt Base needs a deb-src entry for bookworm.
if ! ls "$cache"/src/qt6-base-*/CMakeLists.txt >/dev/null 2>&1; then
    src_list=/etc/apt/sources.list.d/smistanumi-debian-src.sources
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
        ! grep -qs '^deb-src' /etc/apt/sources.list; then
        cat >"$src_list" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        apt-get update
    fi
    (cd "$cache/src" && apt-get source --download-only qt6-base=6.4.2+dfsg-10 ||
        apt-get source --download-only qt6-base)
    (cd "$cache/src" && dpkg-source -x qt6-base_*.dsc)
    # Debian leaves out the Wintab headers (src/3rdparty/wintab), which the Windows
    # platform plugin needs only for Wintab tablets; pens still work through
    # Windows' pointer messages.
    patch -d "$cache"/src/qt6-base-*/ -p1 <"$here/qtbase-without-wintab.patch"
fi
qtbase_src=$(ls -d "$cache"/src/qt6-base-*/ | head -n1)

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
