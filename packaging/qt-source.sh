# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later

# Finds the source of Qt Base and Qt SVG for the builds of Qt for Windows and for WebAssembly. Sourced.
# shellcheck shell=bash

# The source archives that the team keeps beside the source tree.
thirdparty=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/../shared/thirdparty

qtsvg_version=6.4.2
qtsvg_url=https://download.qt.io/official_releases/qt/${qtsvg_version%.*}/$qtsvg_version/submodules/qtsvg-everywhere-src-$qtsvg_version.tar.xz
# Qt's official archive (Debian's qt6-svg_6.4.2.orig.tar.xz is the same file),
# and the archive of the v6.4.2 tag of Qt's repository in $thirdparty, which is
# another file.
qtsvg_known_sha256=(
    b746af3cb1793621d8ed7eae38d9ad5a15541dc2742031069f2ae3fe87590314
    52e2c37abec731e77f8df7b10ea6cabe8c6823079a4d8fb22b0bbad65a9aaf98
)

# Prints the SHA-256 of a Qt SVG archive when it is one of the known ones.
known_qtsvg() {
    local sum
    sum=$(sha256sum "$1" | cut -d' ' -f1)
    [[ " ${qtsvg_known_sha256[*]} " == *" $sum "* ]] && echo "$sum"
}

# Sets qtsvg_archive and qtsvg_sha256 to Qt SVG's source archive, the first of:
# the one named by SMISTANUMI_QTSVG_ARCHIVE, the one in $thirdparty, the one in
# the given cache's src (which the build for web browsers copies there before it
# enters a root that cannot see $thirdparty, or that an earlier run downloaded),
# or Qt's, downloaded. Says what it needs and exits when it has none it knows.
find_qtsvg_archive() {
    local copied=$1/src/qtsvg-$qtsvg_version.tar.xz
    local downloaded=$1/src/qtsvg-everywhere-src-$qtsvg_version.tar.xz
    qtsvg_archive=
    if [[ -n ${SMISTANUMI_QTSVG_ARCHIVE:-} ]]; then
        qtsvg_archive=$(realpath -m "$SMISTANUMI_QTSVG_ARCHIVE")
    elif [[ -f $thirdparty/qtsvg-$qtsvg_version.tar.xz ]]; then
        qtsvg_archive=$(realpath "$thirdparty/qtsvg-$qtsvg_version.tar.xz")
    elif [[ -f $copied ]]; then
        qtsvg_archive=$copied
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
    # shellcheck disable=SC2034 # qtsvg_sha256 is for the script that sources this
    if [[ -z $qtsvg_archive || ! -f $qtsvg_archive ]] || ! qtsvg_sha256=$(known_qtsvg "$qtsvg_archive"); then
        cat >&2 <<NEEDED
$(basename "$0"): Qt SVG $qtsvg_version's source is needed: ${qtsvg_archive:-none was found here, nor downloaded}${qtsvg_archive:+ is not a known archive of it}.
Download Qt's official archive
  $qtsvg_url
(SHA-256 ${qtsvg_known_sha256[0]}), or take Debian's
qt6-svg_$qtsvg_version.orig.tar.xz, which is the same file, and name it with
SMISTANUMI_QTSVG_ARCHIVE=<file> in the environment, or so:
  packaging/windows/build.sh --qtsvg-archive <file>
NEEDED
        exit 1
    fi
}

# Prints the folder where Qt Base's source lies unpacked in the given cache's
# src, or fails when it does not.
qtbase_source() {
    local folder
    for folder in "$1"/src/qt6-base-*/; do
        [[ -f $folder/CMakeLists.txt ]] && echo "$folder" && return
    done
    return 1
}

# Downloads Debian's source package of Qt Base, of the version given if the
# archive still offers it, else its current one, into the given cache's src,
# with a deb-src entry for the given Debian release when APT has none.
download_qtbase_source() {
    local cache=$1 codename=$2 version=${3:-}
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
        ! grep -qs '^deb-src' /etc/apt/sources.list; then
        cat >/etc/apt/sources.list.d/smistanumi-debian-src.sources <<SOURCES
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
    if [[ -z $version ]] || ! (cd "$cache/src" && apt-get source --download-only "qt6-base=$version"); then
        (cd "$cache/src" && apt-get source --download-only qt6-base)
    fi
}
