# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later

# A private X server and sound server for the scripts that play the real program,
# each stopped with the script. Sourced; the script keeps its scratch folder in
# $work and defines fail().

background=()
listening=false
pulse_daemon=false

# Stops all that the script started in the background, and removes its scratch folder.
end_session() {
    for pid in "${background[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    if [ "$pulse_daemon" = true ]; then
        pulseaudio --kill 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    rm -rf "$work"
}

# AddressSanitizer's options for the program under test, shown on X11 (given true)
# or on Wayland alone (false). libxkbcommon hands strndup a string that ends at its
# length, not at a NUL, which is allowed but looks like an overflow to the strict
# string checks. Qt's Wayland plugins keep what they allocate for the life of the
# process and are unloaded before LeakSanitizer looks, which then cannot tell whose
# it was.
relax_sanitizers_for_desktop() {
    [ -n "${ASAN_OPTIONS:-}" ] || return 0
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
    [ "$1" = true ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
}

# Xvfb picks a free display itself and reports it, so parallel runs never collide.
# The programs get a runtime folder of their own too.
start_x_server() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    background+=($!)
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
}

# The openbox window manager on the X server, which frames and activates the
# windows as a desktop does; openbox.log in $work says why when it fails.
start_openbox() {
    local attempt wm
    # A configuration of its own, so that no user's or system's settings apply.
    mkdir -p "$work/config/openbox"
    cat >"$work/config/openbox/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
</openbox_config>
EOF
    # A server just started, on a busy machine, may still turn a connection away:
    # openbox then gives up at once, and is started again.
    for attempt in 1 2 3; do
        XDG_CONFIG_HOME="$work/config" openbox --sm-disable \
            --config-file "$work/config/openbox/rc.xml" >"$work/openbox.log" 2>&1 &
        wm=$!
        background+=($wm)
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
            kill -0 "$wm" 2>/dev/null || break
            sleep 0.1
        done
        kill "$wm" 2>/dev/null || true
        sleep 0.5
    done
    return 1
}

# KWin, found by find_kwin, as the X server's window manager, as Plasma's X11
# session runs it; the session bus must run. Its settings are the session's, in
# $work/config; kwin_x11.log in $work says why when it fails.
start_kwin_x11() {
    local wm
    XDG_CONFIG_HOME="$work/config" "$kwin" --replace >"$work/kwin_x11.log" 2>&1 &
    wm=$!
    background+=($wm)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
        kill -0 "$wm" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# A D-Bus session bus of the script's own, at the place a desktop session keeps
# it. Without one, the first library that asks for the bus forks dbus-launch,
# and the program's next few milliseconds go on copying the pages it then writes.
start_session_bus() {
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" \
        --print-address=3 3>"$work/bus" 2>"$work/bus.log" &
    background+=($!)
    for _ in $(seq 100); do
        [ -s "$work/bus" ] && break
        sleep 0.1
    done
    [ -s "$work/bus" ] || fail "dbus-daemon did not start: $(cat "$work/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
}

# A PulseAudio server of the script's own, with a null sink of the given name
# whose monitor can be recorded; listening tells whether it runs.
start_sound_server() {
    command -v pulseaudio >/dev/null \
        && pulseaudio -D -n --exit-idle-time=-1 -L module-native-protocol-unix \
            -L "module-null-sink sink_name=$1" 2>"$work/pulse.log" \
        && pulse_daemon=true && listening=true
}

# A PipeWire server of the script's own instead, with a null sink of the given
# name whose monitor can be recorded, and WirePlumber to link each new stream to
# it; the session bus must run. Only the modules that a null sink and its
# clients need: no devices, no portal, no bell.
start_pipewire_server() {
    command -v pipewire >/dev/null && command -v wireplumber >/dev/null || return 1
    cat >"$work/pipewire.conf" <<EOF
context.properties = {
    core.daemon = true
    core.name = pipewire-0
    # The rate the game and the recorder ask for, so that nothing is resampled.
    default.clock.rate = 44100
    default.clock.allowed-rates = [ 44100 ]
}
context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.* = support/libspa-support
}
context.modules = [
    # A real-time thread for the sink, as the PulseAudio server takes, so that a busy
    # machine does not starve it.
    { name = libpipewire-module-rt
        args = { nice.level = -11 rt.prio = 5 }
        flags = [ ifexists nofail ]
    }
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-spa-node-factory }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-access }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
    { name = libpipewire-module-session-manager }
]
context.objects = [
    # With no device, a timer drives the graph.
    { factory = spa-node-factory
        args = {
            factory.name = support.node.driver
            node.name = Dummy-Driver
            node.group = pipewire.dummy
            priority.driver = 20000
        }
    }
    { factory = adapter
        args = {
            factory.name = support.null-audio-sink
            node.name = $1
            media.class = Audio/Sink
            object.linger = true
            audio.position = [ FL FR ]
        }
    }
]
EOF
    # Their settings and WirePlumber's saved state stay in the scratch folder.
    mkdir -p "$work/config" "$work/state"
    XDG_CONFIG_HOME="$work/config" pipewire -c "$work/pipewire.conf" >"$work/pipewire.log" 2>&1 &
    background+=($!)
    XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" wireplumber \
        >"$work/wireplumber.log" 2>&1 &
    background+=($!)
    # Ready once WirePlumber has made the null sink the default one.
    for _ in $(seq 100); do
        if pw-metadata 0 default.audio.sink 2>/dev/null | grep -q "\"name\":\"$1\""; then
            listening=true
            return
        fi
        sleep 0.1
    done
    return 1
}

# GNOME's compositor, mutter, nested in the X server as one window that fills its
# screen, with an Xwayland server of its own unless "--no-x11" is given; the
# session bus must run. Sets wayland_display and x_display (empty without
# Xwayland) and exports XAUTHORITY for the latter, as a GNOME session does.
start_mutter() {
    local screen
    screen=$(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { print w "x" $NF }')
    wayland_display=wayland-smoke
    x_display=
    XDG_CONFIG_HOME="$work/config" MUTTER_DEBUG_DUMMY_MODE_SPECS="$screen" \
        mutter --nested --wayland --wayland-display="$wayland_display" "$@" >"$work/mutter.log" 2>&1 &
    background+=($!)
    for _ in $(seq 200); do
        if [ -S "$XDG_RUNTIME_DIR/$wayland_display" ]; then
            [ "${1:-}" = --no-x11 ] && return
            x_display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/mutter.log")
            if [ -n "$x_display" ] && [ -S "/tmp/.X11-unix/X${x_display#:}" ]; then
                XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
                export XAUTHORITY
                [ -n "$XAUTHORITY" ] && return
            fi
        fi
        sleep 0.1
    done
    return 1
}

# KDE Plasma's window manager and compositor, KWin, as kwin_x11 or kwin_wayland
# (given), in kwin, and its major version, which is Plasma's, in kwin_version.
find_kwin() {
    local status=0 version
    kwin=$(command -v "$1")
    version=$("$kwin" --version 2>/dev/null) || status=$?
    # kwin_wayland carries a file capability (CAP_SYS_RESOURCE) that a container's
    # bounding set may lack, and the kernel then refuses to run it at all: a copy
    # without it runs, by the name KWin's own Qt platform plugin asks of its program.
    if [ "$status" -eq 126 ]; then
        cp "$kwin" "$work/$1"
        kwin=$work/$1
        version=$("$kwin" --version)
    fi
    kwin_version=$(sed -n 's/^kwin \([0-9]*\)\..*/\1/p' <<<"$version")
}

# KWin, found by find_kwin, as Plasma's Wayland compositor, nested in the X server
# as one window that fills its screen, with an Xwayland server of its own unless
# "--no-x11" is given; the session bus must run. Sets wayland_display and x_display
# (empty without Xwayland) and exports XAUTHORITY for the latter, as Plasma's
# session does.
start_kwin_wayland() {
    local screen xwayland=() told=$work/xwayland
    # KWin starts a program once its servers are up, with the variables it gives
    # the session's programs: this one tells where Xwayland is.
    if [ "${1:-}" != --no-x11 ]; then
        cat >"$work/tell-xwayland" <<EOF
#!/bin/sh
printf '%s\n' "\$DISPLAY" "\${XAUTHORITY:-}" >"$told.new" && mv "$told.new" "$told"
EOF
        chmod +x "$work/tell-xwayland"
        xwayland=(--xwayland "$work/tell-xwayland")
    fi
    read -r -a screen < <(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { print w, $NF }')
    wayland_display=wayland-smoke
    x_display=
    XDG_CONFIG_HOME="$work/config" "$kwin" --x11-display "$DISPLAY" --width "${screen[0]}" \
        --height "${screen[1]}" --socket "$wayland_display" --no-lockscreen "${xwayland[@]}" \
        >"$work/kwin_wayland.log" 2>&1 &
    background+=($!)
    for _ in $(seq 200); do
        if [ -S "$XDG_RUNTIME_DIR/$wayland_display" ]; then
            [ ${#xwayland[@]} -eq 0 ] && return
            if [ -s "$told" ]; then
                { read -r x_display; read -r XAUTHORITY; } <"$told"
                export XAUTHORITY
                return
            fi
        fi
        sleep 0.1
    done
    return 1
}

# KDE Plasma's settings in $work/config, as Plasma of the given major version leaves
# them once a colour scheme (BreezeLight, BreezeDark) and the fonts are chosen in its
# settings: the scheme's colours copied in, Breeze for the widgets and the icons,
# and Noto Sans as that release's font dialog writes it, style name and all. Sets plasma_env to the variables Plasma's session gives its programs.
plasma_session() {
    local scheme=$1 version=$2 font small
    if [ "$version" -ge 6 ]; then
        font="Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1,Regular"
    else
        font="Noto Sans,10,-1,5,50,0,0,0,0,0,Regular"
    fi
    small=${font/,10,/,8,}
    mkdir -p "$work/config"
    {
        printf '[General]\nColorScheme=%s\n' "$scheme"
        printf '%s=%s\n' font "$font" menuFont "$font" toolBarFont "$font" smallestReadableFont "$small"
        printf '\n[Icons]\nTheme=breeze\n\n'
        # The scheme's groups, but for the one that names it.
        awk -v font="$font" '
            /^\[/ { general = $0 == "[General]" }
            !general { print }
            $0 == "[KDE]" { print "widgetStyle=Breeze" }
            $0 == "[WM]" { print "activeFont=" font }' "/usr/share/color-schemes/$scheme.colors"
    } >"$work/config/kdeglobals"
    plasma_env=(XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasma
                KDE_FULL_SESSION=true KDE_SESSION_VERSION="$version" QT_QPA_PLATFORMTHEME=kde
                XDG_CONFIG_HOME="$work/config")
}
