#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a release of the commit checked out, in one folder: the Debian package, the
# source archive, the Windows installer and zip and the site for web browsers as a
# zip, the release's notes from NEWS, and SHA256SUMS of them all. The Windows and web
# builds are made when their Qt is in its cache (~/.cache/smistanumi), which their
# build.sh fills once; without it the release says so and goes on without them.
# Every file is dated by the commit (SOURCE_DATE_EPOCH), and the checkout's path is
# kept out of the programs, so that two clones of the same commit make the same
# files, byte for byte (README.md, "Release").
# The builds are made in build-release/ of the tree; the folder keeps only what is
# published.
# Usage: scripts/release.sh [OUTPUT FOLDER]
#   The output folder is release/ in the tree by default; its files of an earlier
#   release are replaced.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
out=$(mkdir -p "${1:-release}" && cd "${1:-release}" && pwd)
work=$source_dir/build-release
export JOBS=${JOBS:-$(nproc)}
# The modes of what is made, the Debian package's members among them, are the same
# whatever the caller's umask.
umask 022
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

scripts/install-deps.sh build release
# The compiler writes the checkout's path into the program (in its build ID), unless
# told to write it as relative to the tree.
cmake -S . -B "$work/desktop" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$source_dir/="
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/desktop/CMakeCache.txt")
# A release whose notes, changelog and software centre's entry disagree is not made.
python3 tests/packaging/releases-agree.py NEWS packaging/changelog \
    packaging/io.github.smistanumi.Smistanumi.metainfo.xml "$version"
rm -f "$out"/smistanumi[-_]* "$out/SHA256SUMS"

# The release's own entry of NEWS, without the blank lines before the next one.
awk -v version="$version" '
    /^[^ ]+ \([0-9-]+\)$/ { here = ($1 == version); blanks = "" }
    here && /^$/ { blanks = blanks "\n"; next }
    here { printf "%s%s\n", blanks, $0; blanks = "" }
' NEWS >"$out/smistanumi-$version-release-notes.txt"

packaging/source-archive.sh "$version" "$out" >/dev/null

cmake --build "$work/desktop" --parallel "$JOBS"
rm -rf "$work/deb"
cpack -G DEB --config "$work/desktop/CPackConfig.cmake" -B "$work/deb"
cp "$work"/deb/smistanumi_"$version"_*.deb "$out/"

# Runs the build of a part whose Qt may be missing from the cache, which the build
# tells by status 3: then the release goes on without that part.
# Usage: if built_when_qt_cached PART BUILD_SCRIPT FOLDER; then ...
built_when_qt_cached() {
    local status=0
    "$2" --if-qt-cached "$3" || status=$?
    case $status in
        0) return 0 ;;
        3) echo "release.sh: no $1 in this release: its Qt is not cached ($2 builds it)"
           return 1 ;;
        *) exit "$status" ;;
    esac
}
if built_when_qt_cached "Windows installer and zip" packaging/windows/build.sh "$work/windows"; then
    cp "$work/windows/smistanumi-$version-windows-x86_64-setup.exe" \
        "$work/windows/smistanumi-$version-windows-x86_64.zip" "$out/"
fi
if built_when_qt_cached "site for web browsers" packaging/web/build.sh "$work/web"; then
    python3 packaging/zip-folder.py "$work/web/site" "$out/smistanumi-$version-web.zip" \
        "smistanumi-$version-web"
fi

(
    cd "$out"
    find . -maxdepth 1 -type f -name 'smistanumi[-_]*' -printf '%f\n' | LC_ALL=C sort \
        | xargs -d '\n' sha256sum >SHA256SUMS
)
echo "Release $version in $out:"
(cd "$out" && ls -l --time-style=+ | awk 'NR > 1 { print $5, $NF }')
