#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the game's source archive, smistanumi-VERSION-source.tar.xz, of the files
# that git tracks, and prints its path. Made from a commit, it is the same byte for
# byte in every clone and at any time: git archive gives every file the commit's
# time, root as its owner and a mode of 644 or 755, in the commit's order, and xz
# on one thread packs the same way on any machine. Uncommitted changes to tracked
# files go in as well, as a commit made of the moment (git stash create), so that
# the archive holds what was built; such an archive differs each time it is made.
# Usage: packaging/source-archive.sh VERSION FOLDER
set -euo pipefail
usage="usage: packaging/source-archive.sh VERSION FOLDER"
version=${1:?$usage}
folder=${2:?$usage}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
archive=$folder/smistanumi-$version-source.tar.xz

# The user's git settings must not change the files' modes or line ends.
git=(git -C "$source_dir" -c tar.umask=022 -c core.autocrlf=false)
# git stash create fails on an index whose files' times are not those on disk, as
# in a copied checkout: the index is brought up to date first (which reports, by its
# status, the changes that stash create then records).
"${git[@]}" update-index -q --refresh || true
changes=$("${git[@]}" stash create)
if [[ -n $changes ]]; then
    echo "source-archive.sh: the tree has uncommitted changes: the archive holds them, and is not reproducible" >&2
fi
mkdir -p "$folder"
"${git[@]}" archive --format=tar --prefix="smistanumi-$version/" "${changes:-HEAD}" \
    | xz -9 -T1 >"$archive.part"
mv "$archive.part" "$archive"
echo "$archive"
