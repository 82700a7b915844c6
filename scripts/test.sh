#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Smistanumi and runs every test, installing what is missing first:
# the regular build, then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer under clang, with a bounded fuzz run.
# A real-time test (CTest label "realtime": the smoke tests and the package's, which
# play a game) that fails is run once more, and only a second failure counts: they
# match every cue a real sound server plays to its drop, which on a busy machine now
# and then misses one. The first failure's output stays in the log. Every other test
# fails at once.
# Then the same suite runs in a clean root of the other supported Debian release
# (scripts/other-release.sh), unless --this-release-only is given, and the build for
# web browsers is played in Chromium where Qt for WebAssembly is built already.
# Those two builds exit with status 3 when their Qt is not in its cache yet, and
# the step is skipped with a line that says so.
# --suite-only runs this release's suite alone, as the other release's root does:
# the Windows build and the one for web browsers are tried once, by the command
# that entered the root, with the Qt that its own cache holds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
this_release_only=false
suite_only=false
case "${1:-}" in
    "") ;;
    --this-release-only) this_release_only=true ;;
    --suite-only) this_release_only=true suite_only=true ;;
    *) echo "usage: scripts/test.sh [--this-release-only | --suite-only]" >&2; exit 2 ;;
esac

# Runs the tests of a build folder, the real-time ones after the others.
run_tests() {
    local failed=0
    ctest --test-dir "$1" --output-on-failure --parallel "$jobs" --label-exclude '^realtime$' \
        || failed=1
    ctest --test-dir "$1" --output-on-failure --parallel "$jobs" --label-regex '^realtime$' \
        --repeat until-pass:2 || failed=1
    return "$failed"
}

# Runs a real-time test outside CTest within a time limit, and once more when it
# fails: only a second failure stops the command.
# Usage: twice SECONDS COMMAND...
twice() {
    local seconds=$1
    shift
    timeout "$seconds" "$@" || {
        echo "${1##*/}: the first try failed; another one follows"
        timeout "$seconds" "$@"
    }
}

# Runs an optional stage's build, which exits with status 3 when the Qt it needs is
# not in its cache yet: succeeds when it built, says once what is skipped when not
# cached, and stops the command on any other failure.
# Usage: where_qt_is_cached WHAT_IS_SKIPPED... -- BUILD_COMMAND...
where_qt_is_cached() {
    local skipped=() status=0
    while [ "$1" != -- ]; do
        skipped+=("$1")
        shift
    done
    shift
    "$@" || status=$?
    case $status in
        0) return 0 ;;
        3) echo "SKIPPED ${skipped[*]}"; return 1 ;;
        *) exit "$status" ;;
    esac
}

if [ "$this_release_only" = true ]; then
    scripts/install-deps.sh build test pipewire
else
    scripts/install-deps.sh build test pipewire other-release
fi
echo "Testing on $(. /etc/os-release && echo "$PRETTY_NAME")"

# The other release's root is made and given its packages meanwhile, which waits on
# the network and the disk more than on the processors. It is stopped with the command.
if [ "$this_release_only" = false ]; then
    preparing_log=$(mktemp)
    setsid scripts/other-release.sh prepare >"$preparing_log" 2>&1 &
    preparing=$!
    trap 'kill -TERM -- -$preparing 2>/dev/null || true; rm -f "$preparing_log"' EXIT
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$jobs"
run_tests build

# The Windows build, tried under Wine, where Qt for Windows is already built:
# building it takes about 40 minutes, too long for every run.
if [ "$suite_only" = false ] && where_qt_is_cached \
    "the Windows build and its Wine smoke test: Qt for Windows is not in its cache yet" \
    "(packaging/windows/build.sh builds it once, in about 40 minutes)" -- \
    timeout 1200 packaging/windows/build.sh --if-qt-cached build-windows; then
    scripts/install-deps.sh wine
    # A real-time test, as the smoke tests are.
    twice 300 tests/wine/wine-smoke.sh build-windows/smistanumi-*-setup.exe
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DSMISTANUMI_SANITIZE=ON
cmake --build build-asan --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_tests build-asan

if [ "$this_release_only" = false ]; then
    wait "$preparing" || { cat "$preparing_log"; exit 1; }
    scripts/other-release.sh run
fi

# The build for web browsers, played in Chromium, Firefox and WebKit, at the
# viewports of the screens it meets, and under Orca in Chromium on a screen, where
# Qt for WebAssembly is already built: building it takes about 15
# minutes, too long for every run. On Debian 12 it builds in the Debian 13 root,
# ready by now.
if [ "$suite_only" = false ] && where_qt_is_cached \
    "the build for web browsers and its test in Chromium: Qt for WebAssembly is not in its" \
    "cache yet (packaging/web/build.sh builds it once, in about 15 minutes)" -- \
    timeout 1800 packaging/web/build.sh --if-qt-cached build-web; then
    scripts/install-deps.sh browser hosting
    # Real-time tests, as the smoke tests are: a browser's driver now and then loses a
    # script's answer (WebKitWebDriver: "Could not parse script result").
    for engine in chromium firefox webkit; do
        echo "The site in $engine"
        twice 300 tests/web/play_in_browser.py --engine "$engine" build-web/site
        twice 600 tests/web/record_in_browser.py --engine "$engine" build-web/site
        twice 300 tests/web/listbox_in_browser.py --engine "$engine" build-web/site
        twice 900 tests/web/fit_in_browser.py --engine "$engine" build-web/site
    done
    twice 300 tests/web/hosting_servers.py build-web/site
    # A game played under Orca in Chromium on a screen: a real-time test, like the
    # desktop's Orca test. It has eight tries: Debian 12's Orca now and then takes
    # the page's load for one still under way, when Chromium tells it of the start
    # and the end of the load together, and then passes over all the page shows (the
    # test says so once the name is asked and Orca has handled the load).
    for attempt in 1 2 3 4 5 6 7 8; do
        timeout 300 tests/web/orca_in_browser.sh chromium build-web/site \
            build/tests/smoke/smoke_press_key \
            && break
        [ "$attempt" -lt 8 ] || exit 1
        echo "orca_in_chromium: try $attempt failed; another one follows"
    done
fi
