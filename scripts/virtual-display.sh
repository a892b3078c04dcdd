# Sourced by the scripts that run programs on a virtual display. Xvfb picks a free display
# number itself and tells it (-displayfd), so that no X server started beside it can take
# the number between a check and the start, as with `xvfb-run -a`; the display takes only
# clients that hold its cookie. It never resets: a server that resets when its last client
# leaves refuses a client that connects meanwhile, and a suite that runs each test in a
# process of its own meets that moment.
#   start_virtual_display WIDTHxHEIGHTxDEPTH   starts Xvfb, exports DISPLAY and XAUTHORITY
#   stop_virtual_display                       ends it; the caller's EXIT trap calls it too
# Needs xvfb and xauth.
virtual_display_pid=""
virtual_display_dir=""

start_virtual_display() {
    local screen=$1 cookie number=""
    virtual_display_dir=$(mktemp -d)
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server takes every cookie of its file, whatever display the entry names.
    : >"$virtual_display_dir/auth"
    xauth -q -f "$virtual_display_dir/auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -auth "$virtual_display_dir/auth" \
        3>"$virtual_display_dir/display" >"$virtual_display_dir/xvfb.log" 2>&1 &
    virtual_display_pid=$!
    # The number arrives once the server takes connections.
    for _ in $(seq 100); do
        number=$(cat "$virtual_display_dir/display")
        [ -n "$number" ] && break
        kill -0 "$virtual_display_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        cat "$virtual_display_dir/xvfb.log" >&2
        echo "Xvfb did not start" >&2
        stop_virtual_display
        return 1
    fi
    xauth -q -f "$virtual_display_dir/auth" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"
    export DISPLAY=":$number" XAUTHORITY="$virtual_display_dir/auth"
}

stop_virtual_display() {
    if [ -n "$virtual_display_pid" ]; then
        kill "$virtual_display_pid" 2>/dev/null || true
        wait "$virtual_display_pid" 2>/dev/null || true
    fi
    [ -z "$virtual_display_dir" ] || rm -rf "$virtual_display_dir"
    virtual_display_pid="" virtual_display_dir=""
}
