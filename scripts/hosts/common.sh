# Shared by the real-host checks: a work folder that the hosts take as their home, a
# dummy JACK server of our own name, and the built VST3 installed where Ardour finds it.
# The caller sets top (the repository) and has `set -euo pipefail`. GRAVORA_ARTEFACTS
# points the checks at the plug-ins of another build (one kept aside, to compare).
build="${GRAVORA_BUILD_DIR:-$top/build}"
artefacts="${GRAVORA_ARTEFACTS:-$build/VMRGravoraREF_artefacts/Release}"
render="$build/bin/gravora_render"
uri="urn:veltmoor:vmr-gravora-ref"

source "$top/scripts/virtual-display.sh"
work=$(mktemp -d)
# Hosts keep temporary folders of their own (jalv one per run, left behind when it is
# stopped): here they go with the run's.
export TMPDIR="$work"
jackd_pid=""
our_jack_server="" # set once this script starts its server; a caller's is not ours
source "$top/scripts/jack-shm.sh"
jack_shm_note
clients=()
# A process that ended but was not yet waited for is a zombie (state Z).
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) && [[ ${stat##*) } != Z* ]]
}
# jackd must end by itself: killed, it keeps its slot in JACK's server registry, and
# after eight such runs on a machine no server starts. A loaded machine may take seconds.
stop_jackd() {
    running "$jackd_pid" || return 0
    # Clients killed a moment before may still be on its books: stopped then, jackd dies
    # of SIGPIPE writing to one of them and keeps its slot all the same.
    for _ in $(seq 50); do [ -z "$(jack_lsp 2>/dev/null | grep -v '^system:')" ] && break; sleep 0.1; done
    kill "$jackd_pid" 2>/dev/null || return 0
    for _ in $(seq 200); do running "$jackd_pid" || break; sleep 0.1; done
    kill -9 "$jackd_pid" 2>/dev/null || true
    wait "$jackd_pid" 2>/dev/null || true
    jackd_pid="" # the cleanup at exit must not stop a process that took the number since
}
cleanup() {
    # jack_simple_client ignores SIGTERM.
    for pid in "${clients[@]}"; do kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
    [ -z "$jackd_pid" ] || stop_jackd
    [ -z "$our_jack_server" ] || jack_shm_clean "$our_jack_server"
    stop_virtual_display
    rm -rf "$work"
}
trap cleanup EXIT
# The hosts must find only the plug-ins just built, and keep their settings here.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME/.vst3"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A virtual display of the size given (WIDTHxHEIGHTxDEPTH), as DISPLAY. The cleanup ends
# its server with SIGTERM, after the clients, so that it removes its socket and lock file.
start_display() {
    start_virtual_display "$1" || fail "Xvfb did not start"
}

wait_for_port() {
    for _ in $(seq 100); do jack_lsp 2>/dev/null | grep -qx "$1" && return 0; sleep 0.2; done
    return 1
}

# A server of our own name, apart from any other JACK server on the machine.
start_jackd() {
    export JACK_DEFAULT_SERVER="gravora-hosts-$$"
    our_jack_server=$JACK_DEFAULT_SERVER
    jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 512 >"$work/jack.log" 2>&1 &
    jackd_pid=$!
    jack_wait -w -t 10 >/dev/null 2>&1 || { cat "$work/jack.log"; fail "the dummy JACK server did not start"; }
}

# Writes a state jalv loads with -l (file $2) from the settings given after it, saved by
# the render tool.
save_jalv_state() {
    local out=$1
    shift
    [ -f "$work/short.wav" ] || "$render" --generate "$work/short.wav" 0.2 48000 >/dev/null
    "$render" "$@" --save-state "$out" \
        "$artefacts/LV2/VMRGravoraREF.lv2" "$work/short.wav" "$work/short-out.wav" >/dev/null
}

# Copies the VST3 where Ardour looks and scans it into Ardour's cache.
install_vst3_for_ardour() {
    cp -r "$artefacts/VST3/VMRGravoraREF.vst3" "$HOME/.vst3/"
    LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner "$HOME/.vst3/VMRGravoraREF.vst3" >"$work/scan.log" 2>&1 \
        || { cat "$work/scan.log"; fail "Ardour's scanner refused the VST3"; }
    # Ardour loads a cached scan only when it is newer than the module it describes.
    touch -d "+1 minute" "$XDG_CACHE_HOME"/ardour7/vst/*.v3i
}

# A sine into JACK from jack_simple_client, with JACK's transport rolling: the disc
# turns only while the host's transport rolls, and jalv follows JACK's.
start_sine() {
    echo play | jack_transport >"$work/transport.log" 2>&1
    jack_simple_client >"$work/simple.log" 2>&1 &
    clients+=($!)
    wait_for_port jack_simple_client:output1 || fail "jack_simple_client did not start"
}

# Runs the LV2 in console jalv (arguments: a label, then jalv's) fed the sine, and prints
# the peak of two seconds of its output in dBFS. jalv must run until its command input
# closes; its exit status after that does not matter (it has aborted on exit under load).
lv2_peak() {
    local label=$1 out="$work/jalv-$1.wav" log="$work/jalv-$1.log"
    shift
    rm -f "$work/jalv.in" && mkfifo "$work/jalv.in"
    LV2_PATH="$artefacts/LV2" jalv -x -n gravora "$@" <"$work/jalv.in" >"$log" 2>&1 &
    local jalv=$!
    exec 3>"$work/jalv.in"
    wait_for_port gravora:audio_in_1 || { cat "$log" >&2; fail "jalv did not start the plug-in ($label)"; }
    jack_connect jack_simple_client:output1 gravora:audio_in_1
    jack_connect jack_simple_client:output2 gravora:audio_in_2
    # The pickup plays what was cut about a second earlier.
    sleep 1.5
    timeout 20 jack_rec -f "$out" -d 2 gravora:audio_out_1 gravora:audio_out_2 >/dev/null 2>&1
    running "$jalv" || { cat "$log" >&2; wait "$jalv" || echo "jalv: exit status $?" >&2; fail "jalv ended before its input closed ($label)"; }
    exec 3>&-
    local status=0
    wait "$jalv" || status=$?
    [ "$status" -eq 0 ] || echo "jalv: exited with status $status after the recording (ignored)" >&2
    grep -q "Plugin: *$uri" "$log" || { cat "$log" >&2; fail "jalv did not load $uri"; }
    "$render" --inspect "$out" | awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^peak=/) p = substr ($i, 6) + 0 }
        END { if (p > 0) printf "%.1f\n", 20 * log (p) / log (10); else print "-inf" }'
}
