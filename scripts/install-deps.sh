#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, when they are missing.
# Usage: install-deps.sh build|test|bench|windows|wine...
set -euo pipefail

packages=()
for purpose in "$@"; do
    case "$purpose" in
        build) packages+=(cmake g++ qt6-base-dev qt6-svg-dev libsdl2-dev libgl-dev
                          qt6-translations-l10n fonts-liberation2) ;;
        test) packages+=(xvfb xdotool x11-utils pulseaudio pulseaudio-utils dbus-daemon clang
                         libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file openbox
                         fonts-urw-base35) ;;
        bench) packages+=(xvfb xdotool pulseaudio dbus-daemon valgrind libpulse-dev
                          libxcb-damage0-dev libxcb-xtest0-dev) ;;
        # Cross-building for Windows, Qt included, and packing the zip and the installer.
        windows) packages+=(g++-mingw-w64-x86-64-posix ninja-build dpkg-dev nsis zip) ;;
        # Trying the Windows build.
        wine) packages+=(wine wine64 xvfb xdotool x11-utils pulseaudio pulseaudio-utils sox) ;;
        *) echo "install-deps.sh: unknown purpose '$purpose'" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
