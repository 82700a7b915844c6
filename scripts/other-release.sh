#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the whole test suite once more in a clean root of the other supported Debian
# release (Debian 13 on a Debian 12 machine, Debian 12 on a Debian 13 one), so that
# both are proven by every run of the test command. The root is made with debootstrap
# and kept in the cache, like Qt for Windows, and made anew when it is a week old or
# when the list of packages the tests need has changed. It is entered in a mount
# namespace of its own, so its mounts vanish with the run however the run ends.
# Usage: other-release.sh prepare|run
#        other-release.sh exec FOLDER... -- PROGRAM [ARG...]
#   prepare makes the root where it must and installs the packages the tests need;
#   run does the same when it is still to do, then runs the suite in the root;
#   exec does the same as prepare, then runs a program with its arguments, as they
#   are, in the root as root, with each folder of this system bound at its own path
#   there (the build for web browsers needs Debian 13's emscripten and Qt). The
#   program starts in a bare environment: "env NAME=VALUE... PROGRAM" gives it more.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
case "${1:-}" in
    prepare | run | exec) stage=$1 ;;
    *) echo "usage: scripts/other-release.sh prepare|run|exec" >&2; exit 2 ;;
esac
shift
bound=()
if [ "$stage" = exec ]; then
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        bound+=("$(realpath "$1")")
        shift
    done
    [ "${1:-}" = -- ] && [ $# -ge 2 ] \
        || { echo "usage: scripts/other-release.sh exec FOLDER... -- PROGRAM [ARG...]" >&2; exit 2; }
    shift
    program=("$@")
fi

skip() {
    if [ "$stage" = exec ]; then
        echo "other-release.sh: no root of the other Debian release: $*" >&2
        exit 1
    fi
    echo "SKIPPED the test suite on the other Debian release: $*"
    exit 0
}

# shellcheck source=/dev/null
. /etc/os-release
case "${ID:-}:${VERSION_CODENAME:-}" in
    debian:bookworm) other=trixie ;;
    debian:trixie) other=bookworm ;;
    *) skip "it runs on Debian 12 or 13, and this is ${PRETTY_NAME:-an unknown system}" ;;
esac
[ "$(id -u)" -eq 0 ] || skip "making and entering a root needs root"
command -v debootstrap >/dev/null || scripts/install-deps.sh other-release \
    || skip "debootstrap cannot be installed"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/smistanumi/debian-$other
root=$cache/root
# What the root was made for: the packages the test command installs.
wanted="$other $(sha256sum scripts/install-deps.sh | cut -d' ' -f1)"

# Ends the processes still running in the root, which would keep its files busy.
stop_processes_in_root() {
    local link pids=()
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && pids+=("$(basename "$(dirname "$link")")")
    done
    [ ${#pids[@]} -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null || true
}
# A command run in the root (exec) leaves no servers behind, and others may be
# using the root meanwhile.
[ "$stage" = exec ] || trap stop_processes_in_root EXIT

# Runs a program with its arguments in the root as root, from its /, with each
# folder named before it bound at its own path there. The root shares the machine's
# network, and with it the abstract socket names of X servers: sharing /tmp, where
# they keep their lock files and sockets, lets each server see which displays the
# other side has taken.
# Usage: in_root [FOLDER...] -- PROGRAM [ARG...]
in_root() {
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    unshare --mount --propagation private bash -euo pipefail -c '
        root=$1
        shift
        mount -t proc proc "$root/proc"
        mount -t sysfs sysfs "$root/sys"
        mount --rbind /dev "$root/dev"
        mount --bind /tmp "$root/tmp"
        while [ "$1" != -- ]; do
            mkdir -p "$root$1"
            mount --bind "$1" "$root$1"
            shift
        done
        shift
        exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin CI="${CI:-}" "$@"
    ' bash "$root" "$@"
}

# A fresh copy of the source, without the build folders of this machine: with git,
# the files it tracks and the new ones it does not ignore; without, every file but
# the build folders (those with a CMake cache).
copy_source() {
    local copy=$root/root/smistanumi builds
    rm -rf "$copy"
    mkdir -p "$copy"
    if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$source" ls-files -z --cached --others --exclude-standard \
            | tar -C "$source" --null --ignore-failed-read -T - -cf - | tar -C "$copy" -xf -
    else
        mapfile -t builds < <(cd "$source" && find . -name CMakeCache.txt -printf '--exclude=%h\n')
        tar -C "$source" "${builds[@]}" -cf - . | tar -C "$copy" -xf -
    fi
}

# The root counts as made once its packages are in, so a run stopped before then
# leaves it to be made anew.
# A command run in the root (exec) takes it as it is, however old, and installs
# what it needs itself.
stale() {
    [ "$(cat "$cache/made")" != "$wanted" ] || [ -n "$(find "$cache/made" -mtime +6)" ]
}
if [ ! -f "$cache/made" ] || { [ "$stage" != exec ] && stale; }; then
    echo "Making a clean Debian $other root in $root"
    rm -rf "$root" "$cache/made"
    mkdir -p "$cache"
    debootstrap --variant=minbase "$other" "$root" http://deb.debian.org/debian \
        >"$cache/debootstrap.log" 2>&1 \
        || { tail -n 20 "$cache/debootstrap.log"; echo "debootstrap failed" >&2; exit 1; }
    printf 'deb http://deb.debian.org/debian %s main\n' "$other" "$other-updates" \
        >"$root/etc/apt/sources.list"
    printf 'deb http://deb.debian.org/debian-security %s-security main\n' "$other" \
        >>"$root/etc/apt/sources.list"
    copy_source
    in_root -- /root/smistanumi/scripts/install-deps.sh build test pipewire
    echo "$wanted" >"$cache/made"
fi
if [ "$stage" = exec ]; then
    in_root "${bound[@]}" -- "${program[@]}"
    exit
fi
[ "$stage" = run ] || exit 0

copy_source
echo "Running the test suite in the Debian $other root"
in_root -- /root/smistanumi/scripts/test.sh --suite-only
