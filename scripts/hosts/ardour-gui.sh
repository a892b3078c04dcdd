# Shared by the checks that drive Ardour's GUI (sourced after common.sh): a virtual
# desktop with a window manager, Ardour started on a session whose one stereo track holds
# the plug-in (VST3), and the plug-in's window opened from the mixer.
# Needs xvfb, openbox, xdotool, jackd2 and ardour.

# Points of Ardour's main window (1348 x 713 on a fresh start on a 1600 x 1000 screen):
# the "Mix" button, and in the mixer the track's "In" (monitor input) and its first plug-in.
mix=(1325 72)
monitor_input=(358 320)
first_plugin=(338 207)

# Xvfb of 1600 x 1000 with openbox, as DISPLAY.
start_desktop() {
    start_display 1600x1000x24
    openbox >"$work/openbox.log" 2>&1 &
    clients+=($!)
}

# Starts Ardour's GUI on a session named $1 (made by Ardour's Lua tool) on our JACK
# server; its pid goes to ardour, its main window to main.
start_ardour() {
    local name=$1
    install_vst3_for_ardour
    timeout 120 ardour7-lua "$top/scripts/hosts/ardour-gui-session.lua" "$work/session" "$name" >"$work/ardour-lua.log" 2>&1 \
        || { cat "$work/ardour-lua.log"; fail "Ardour's Lua tool made no session"; }

    # Without these Ardour's first start shows its new-user wizard and then asks for the
    # audio system; with them it connects to the running JACK server at once.
    mkdir -p "$XDG_CONFIG_HOME/ardour7"
    touch "$XDG_CONFIG_HOME/ardour7/.a7"
    cat >"$XDG_CONFIG_HOME/ardour7/config" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="JACK" driver="" device="" input-device="" output-device="" sample-rate="48000" buffer-size="512" n-periods="2" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF

    ardour -n -a "$work/session/$name.ardour" >"$work/ardour.log" 2>&1 &
    ardour=$!
    clients+=($ardour)
    # The session was made on another audio system: Ardour says so in a notice, which
    # Return dismisses, before its main window shows.
    main=""
    for _ in $(seq 60); do
        main=$(xdotool search --onlyvisible --name "$name - Ardour" 2>/dev/null | head -1 || true)
        [ -n "$main" ] && break
        xdotool key Return 2>/dev/null || true
        sleep 2
    done
    [ -n "$main" ] || { tail -20 "$work/ardour.log" >&2; fail "Ardour showed no main window"; }
    # A loaded machine has taken Ardour longer than one wait to register its ports.
    for _ in 1 2 3; do wait_for_port "ardour:programme/audio_in 1" && return 0; done
    fail "Ardour has no track 'programme'"
}

# Clicks at a point of Ardour's main window.
click_main() {
    xdotool mousemove --window "$main" "$1" "$2" sleep 0.2 click "${3:-1}"
}

plugin_window() {
    xdotool search --onlyvisible --name "programme: VMR Gravora REF" 2>/dev/null | head -1 || true
}

# Opens the plug-in's window with a double click on the plug-in in the mixer (shown by
# show_mixer before) and waits for its editor; the window goes to shown.
open_plugin_window() {
    xdotool mousemove --window "$main" "${first_plugin[@]}" sleep 0.2 click --repeat 2 --delay 80 1
    shown=""
    for _ in $(seq 60); do
        shown=$(plugin_window)
        [ -n "$shown" ] && break
        sleep 0.5
    done
    [ -n "$shown" ] || fail "a double click on the plug-in opened no window"
    sleep 5 # the editor opens
}

# Alt+F4 on the plug-in's window: openbox asks it to close, and Ardour hides it.
close_plugin_window() {
    xdotool windowactivate --sync "$shown" key alt+F4
    for _ in $(seq 40); do [ -z "$(plugin_window)" ] && break; sleep 0.25; done
    [ -z "$(plugin_window)" ] || fail "the plug-in window did not close"
}
