# shellcheck shell=bash
# A private X server for the scripts that drive the real program (the run-x11.sh tests and the
# benchmarks in bench/app/): sourced, not run.
#
#   source scripts/x11-session.sh
#   x11_start [Xvfb arguments…] || …  # a free display, Xvfb on it, DISPLAY exported
#   x11_openbox                        # the window manager
#   x11_pids+=($!)                     # anything else to end with the session
#   x11_stop                           # ends every process in x11_pids
#
# x11_start returns 1 when no display number is free and 2 when Xvfb did not answer within five
# seconds (its output is then in $x11_log). The screen is 1512 x 982 at 24 bits.

x11_pids=()
x11_log=

# A display number of its own: several runs may share the machine. TAVRINE_X11_DISPLAY names the
# numbers to choose from instead of any, one (":560") or a range ("560-569"), for a machine whose
# users share them out.
x11_free_display() {
    local n d low=120 count=400 range=${TAVRINE_X11_DISPLAY:-}
    if [ -n "$range" ]; then
        range=${range#:}
        low=${range%-*}
        count=$((${range#*-} - low + 1))
    fi
    for n in $(seq 0 40); do
        d=$((low + (RANDOM + n) % count))
        [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] && continue
        echo ":$d"
        return 0
    done
    return 1
}

x11_start() {
    local display
    display=$(x11_free_display) || return 1
    x11_log=$(mktemp /tmp/tavrine-xvfb.XXXXXX)
    Xvfb "$display" -screen 0 1512x982x24 -nolisten tcp "$@" >"$x11_log" 2>&1 &
    x11_pids+=("$!")
    export DISPLAY=$display
    local _
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 2
}

x11_openbox() {
    openbox >/dev/null 2>&1 &
    x11_pids+=("$!")
}

x11_stop() {
    local p
    for p in "${x11_pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${x11_pids[@]}"; do wait "$p" 2>/dev/null || true; done
    x11_pids=()
    [ -n "$x11_log" ] && rm -f "$x11_log"
    x11_log=
}
