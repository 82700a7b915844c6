#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Has reuse check that every file of the source says who holds it and under which
# licence. In a git checkout reuse leaves out what git ignores; elsewhere, as in an
# unpacked source archive, it would read the build folders too, so it checks a
# copy of the tree without them (the folders that hold a CMake cache).
# Usage: reuse-lint.sh <source dir>
set -euo pipefail
source=$1

if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    exec reuse --root "$source" lint
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mapfile -t builds < <(cd "$source" && find . -name CMakeCache.txt -printf '--exclude=%h\n')
tar -C "$source" "${builds[@]}" -cf - . | tar -C "$copy" -xf -
reuse --root "$copy" lint
