# shellcheck shell=bash
# A private X server for the scripts that drive the real program (the run-x11.sh tests and the
# benchmarks in bench/app/): sourced, not run.
#
#   source scripts/x11-session.sh
#   x11_start [Xvfb arguments…] || …  # a free display, Xvfb on it, DISPLAY exported
#   x11_openbox || …                   # the window manager, once it manages windows
#   x11_pids+=($!)                     # anything else to end with the session
#   x11_end_program "$pid" || …        # SIGTERM, and its end within thirty seconds
#   x11_stop                           # ends every process in x11_pids
#
# x11_start returns 1 when no display number is free and 2 when Xvfb did not answer within five
# seconds (its output is then in $x11_log). The screen is 1512 x 982 at 24 bits. x11_openbox
# returns 1 when openbox had not finished starting within thirty seconds.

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

# Two runs that chose the same free number at once: the one whose Xvfb lost the display tries
# another, rather than drive the other's windows.
x11_start() {
    local display server _
    x11_log=$(mktemp /tmp/tavrine-xvfb.XXXXXX)
    for _ in 1 2 3 4 5; do
        display=$(x11_free_display) || return 1
        Xvfb "$display" -screen 0 1512x982x24 -nolisten tcp "$@" >"$x11_log" 2>&1 &
        server=$!
        export DISPLAY=$display
        for _ in $(seq 50); do
            kill -0 "$server" 2>/dev/null || break
            # The display's lock file names the server that holds it.
            xdpyinfo >/dev/null 2>&1 &&
                [ "$(tr -d ' ' <"/tmp/.X${display#:}-lock" 2>/dev/null)" = "$server" ] && {
                x11_pids+=("$server")
                return 0
            }
            sleep 0.1
        done
        kill -0 "$server" 2>/dev/null && {
            x11_pids+=("$server")
            return 2
        }
    done
    return 2
}

# A window mapped while openbox is still starting can be left unmapped and unmanaged for good,
# so this returns only once openbox runs its start-up command, after it has taken the screen.
x11_openbox() {
    local ready _
    ready=$(mktemp -u /tmp/tavrine-openbox.XXXXXX)
    openbox --startup "touch $ready" >/dev/null 2>&1 &
    x11_pids+=("$!")
    for _ in $(seq 300); do
        [ -e "$ready" ] && { rm -f "$ready"; return 0; }
        sleep 0.1
    done
    return 1
}

# Asks a program to quit as the desktop does at logout and waits for it: 1 (after killing it)
# when it had not ended thirty seconds later, so that a program stuck at its quit fails the
# run that found it rather than outlast the run's time.
x11_end_program() {
    local pid=$1 _
    kill "$pid" 2>/dev/null
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || {
            wait "$pid" 2>/dev/null
            return 0
        }
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
}

x11_stop() {
    local p
    for p in "${x11_pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${x11_pids[@]}"; do wait "$p" 2>/dev/null || true; done
    x11_pids=()
    [ -n "$x11_log" ] && rm -f "$x11_log"
    x11_log=
}
