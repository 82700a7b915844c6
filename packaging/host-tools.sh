#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds, for this machine, the two programs that a cross build runs as it builds:
# the sound cues' synthesiser and the icons' renderer, into a folder that the cross
# build names with -DSMISTANUMI_HOST_TOOLS=FOLDER/SmistanumiHostTools.cmake. The
# folder is configured on every run, so that one left by a failed run is made whole
# again, and without the tests and benchmarks, which want the test command's
# packages.
# Usage: packaging/host-tools.sh FOLDER [JOBS]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$source_dir" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
nice -n 10 cmake --build "$1" --parallel "${2:-2}" \
    --target smistanumi_synthesize_cues smistanumi_render_icon
