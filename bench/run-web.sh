#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser bench: builds the game's site (packaging/web/build.sh) and the floor's,
# a bare Qt Widgets program that shows the same name dialog (bench/web/), with the
# same Qt for WebAssembly, serves both compressed and visits each in headless
# Chromium in turn, and prints one table: the bytes downloaded, the time from the
# navigation to the name dialog painted on a first visit and on a second one, and
# the page's memory, for the game, for the floor and their ratio, with the budget
# and whether it is met (bench/web/measure.py). Exits with status 1 when a budget is
# missed. Where Qt for WebAssembly is not in its cache, it says SKIPPED and builds
# nothing: building that takes about 15 minutes (packaging/web/build.sh).
# Usage: bench/run-web.sh [build folder] [rounds]
#   The build folder is build-web by default, the test command's; each round visits
#   both pages twice. The default is 7 rounds, about 5 minutes on an idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
rounds=${2:-7}
mkdir -p "$build"
log=$build/run-web.log

status=0
packaging/web/build.sh --if-qt-cached "$build" >"$log" 2>&1 || status=$?
if [ "$status" -eq 3 ]; then
    echo "SKIPPED the browser bench: Qt for WebAssembly is not in its cache yet" \
        "(packaging/web/build.sh builds it once, in about 15 minutes)"
    exit 0
elif [ "$status" -ne 0 ]; then
    tail -n 30 "$log" >&2
    echo "run-web.sh: the game's site did not build (log: $log)" >&2
    exit 1
fi
bench/web/build.sh "$build" >>"$log" 2>&1 || {
    tail -n 30 "$log" >&2
    echo "run-web.sh: the floor's site did not build (log: $log)" >&2
    exit 1
}
scripts/install-deps.sh browser web-bench
bench/web/measure.py "$build/site" "$build/floor-site" "$rounds"
