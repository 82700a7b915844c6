#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that a purpose needs, when they are missing.
# Usage: install-deps.sh build|test|bench|windows|wine|web|browser|hosting|web-bench|pipewire|release|other-release...
set -euo pipefail

packages=()
# Installed without what they recommend.
bare=()
for purpose in "$@"; do
    case "$purpose" in
        build) packages+=(cmake g++ qt6-base-dev qt6-svg-dev libsdl2-dev libgl-dev
                          qt6-translations-l10n fonts-liberation2) ;;
        test) packages+=(xvfb xdotool x11-utils pulseaudio pulseaudio-utils dbus-daemon clang
                         desktop-file-utils appstream dpkg-dev file openbox
                         fonts-liberation fonts-croscore fonts-urw-base35 reuse lintian mutter
                         xwayland qt6-wayland
                         # The smoke tests' key presser: XTest and X Damage through xcb.
                         libxcb-xtest0-dev libxcb-damage0-dev)
              # Playing a game with the Orca screen reader, which speaks through
              # speech-dispatcher and eSpeak NG; what Orca recommends is for braille.
              packages+=(at-spi2-core speech-dispatcher speech-dispatcher-espeak-ng)
              bare+=(orca)
              # KDE Plasma's window manager on X11 and on Wayland, with its frames, and
              # its platform theme, widget style and face; what they recommend is the
              # rest of a desktop.
              bare+=(kwin-x11 kwin-wayland kwin-style-breeze plasma-integration
                     kde-style-breeze fonts-noto-core) ;;
        bench) packages+=(xvfb xdotool pulseaudio dbus-daemon valgrind libpulse-dev
                          libxcb-damage0-dev libxcb-xtest0-dev) ;;
        # Cross-building for Windows, Qt included, and packing the zip and the installer.
        windows) packages+=(g++-mingw-w64-x86-64-posix ninja-build dpkg-dev nsis python3) ;;
        # Trying the Windows build.
        wine) packages+=(wine wine64 xvfb xdotool x11-utils pulseaudio pulseaudio-utils sox) ;;
        # Building for web browsers, Qt for WebAssembly included, cutting the game's
        # face down (fonttools) and compressing the site's files.
        web) packages+=(emscripten ninja-build dpkg-dev fonttools brotli zopfli) ;;
        # Trying that build in the three engines: headless Chromium and Firefox,
        # driven through their debugging ports, and WebKitGTK's MiniBrowser through
        # WebKitWebDriver on an X server of its own; with a new version of the site
        # made ready (brotli) and its screenshots read (Pillow), to find where the
        # window is drawn. What the browsers recommend is for a desktop session.
        # Playing it under Orca in a browser on a screen takes the session and Orca
        # of "test" besides.
        browser) packages+=(python3 python3-websocket python3-pil brotli xvfb)
                 bare+=(chromium firefox-esr webkit2gtk-driver) ;;
        # Serving the site as the hosting guide configures Debian's nginx, with its
        # brotli module, and Apache; their services are not what the test starts.
        hosting) bare+=(nginx libnginx-mod-http-brotli-static apache2) ;;
        # The browser bench compresses the sites' files as a server sends them.
        web-bench) packages+=(brotli gzip) ;;
        # Playing a game to a PipeWire server (smoke.sh --pipewire). WirePlumber recommends
        # pipewire-pulse, which would take the place of the PulseAudio server the tests start.
        pipewire) packages+=(xvfb xdotool x11-utils dbus-daemon)
                  bare+=(pipewire pipewire-bin wireplumber libspa-0.2-modules) ;;
        # Making a release (scripts/release.sh): its source archive from git, and the
        # Debian package, whose program's libraries dpkg-dev and file find; lintian's
        # release decides whether the package carries its note to lintian.
        release) packages+=(git xz-utils dpkg-dev file lintian python3) ;;
        # Running the tests in a clean root of the other Debian release.
        other-release) packages+=(debootstrap) ;;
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
# The sanitizers' run-time of the installed clang: each clang release has its own
# package of it, named after its major version.
clang_runtime() {
    dpkg-query -W -f='${Depends}' clang | grep -o -m 1 '\bclang-[0-9][0-9]*\b' \
        | sed 's/^clang-/libclang-rt-/; s/$/-dev/'
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
updated=false

# Installs those of the given packages that are missing; the first argument is
# "with-recommends" or "bare".
install() {
    local options=() wanted
    [ "$1" = bare ] && options=(--no-install-recommends)
    shift
    mapfile -t wanted < <(missing "$@")
    [ ${#wanted[@]} -eq 0 ] && return
    echo "Installing ${wanted[*]}"
    if [ "$updated" = false ]; then
        "${sudo[@]}" apt-get update -qq
        updated=true
    fi
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${options[@]}" "${wanted[@]}"
}

install with-recommends "${packages[@]}"
install bare "${bare[@]}"
if [[ " ${packages[*]} " == *" clang "* ]]; then
    runtime=$(clang_runtime)
    [ -n "$runtime" ] || { echo "install-deps.sh: no clang release found" >&2; exit 1; }
    install with-recommends "$runtime"
fi
