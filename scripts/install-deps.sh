#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that a purpose needs, when they are missing.
# Usage: install-deps.sh build|test|bench|windows|wine|pipewire...
set -euo pipefail

packages=()
# Installed without what they recommend.
bare=()
for purpose in "$@"; do
    case "$purpose" in
        build) packages+=(cmake g++ qt6-base-dev qt6-svg-dev libsdl2-dev libgl-dev
                          qt6-translations-l10n fonts-liberation2) ;;
        test) packages+=(xvfb xdotool x11-utils pulseaudio pulseaudio-utils dbus-daemon clang
                         libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file openbox
                         fonts-liberation fonts-croscore fonts-urw-base35 reuse lintian mutter
                         xwayland qt6-wayland)
              # Playing a game with the Orca screen reader, which speaks through
              # speech-dispatcher and eSpeak NG; what Orca recommends is for braille.
              packages+=(at-spi2-core speech-dispatcher speech-dispatcher-espeak-ng)
              bare+=(orca) ;;
        bench) packages+=(xvfb xdotool pulseaudio dbus-daemon valgrind libpulse-dev
                          libxcb-damage0-dev libxcb-xtest0-dev) ;;
        # Cross-building for Windows, Qt included, and packing the zip and the installer.
        windows) packages+=(g++-mingw-w64-x86-64-posix ninja-build dpkg-dev nsis zip python3) ;;
        # Trying the Windows build.
        wine) packages+=(wine wine64 xvfb xdotool x11-utils pulseaudio pulseaudio-utils sox) ;;
        # Playing a game to a PipeWire server (smoke.sh --pipewire). WirePlumber recommends
        # pipewire-pulse, which would take the place of the PulseAudio server the tests start.
        pipewire) packages+=(xvfb xdotool x11-utils dbus-daemon)
                  bare+=(pipewire pipewire-bin wireplumber libspa-0.2-modules) ;;
        *) echo "install-deps.sh: unknown purpose '$purpose'" >&2; exit 2 ;;
    esac
done

# The packages given that are not installed yet.
missing() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || echo "$package"
    done
}
mapfile -t missing < <(missing "${packages[@]}")
mapfile -t missing_bare < <(missing "${bare[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_bare[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing ${missing[*]} ${missing_bare[*]}"
"${sudo[@]}" apt-get update -qq
[ ${#missing[@]} -eq 0 ] \
    || DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
[ ${#missing_bare[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install \
    -y -qq --no-install-recommends "${missing_bare[@]}"
