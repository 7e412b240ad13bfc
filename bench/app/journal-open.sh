#!/usr/bin/env bash
# Measures how long the real program takes to open the journal on the ten-year document: starts
# it under Xvfb with openbox, lets it settle, opens the notch panel by hovering it and clicks its
# "Открыть окно" button, then reports
#   - mapped: from the click until the journal's window is on the screen;
#   - settled: from the click until the program stops using the processor (sampled every
#     10 ms, settled after 200 ms without a tick), i.e. until the window is drawn;
#   - cpu: the processor time the program spent in that span, less what it spends idle.
# The click and the watch for the window come from one helper process started before the click,
# open-probe.py (XTEST and the window's map and title events), so that no program's start-up
# stands between the clock and the click or the window: a new xdotool for each would add its
# own, a hundred milliseconds and more on a loaded machine. The samples are read without
# starting a program either.
# Each run starts the program afresh (the first open builds the window). Prints one line per
# run and the medians.
#
#   bench/app/journal-open.sh <tavrine> <document> [runs]
#
# <document> is the project's ten-year writer (tav_write_ten_year), a data.json or a generator
# of one (see bench_document in app-windows.sh); the document's own timer is kept.
#
# Nothing of the user's is touched: data and settings live in a scratch folder.
set -euo pipefail
program=$1
document=$2
runs=${3:-5}

scratch=$(mktemp -d /tmp/tavrine-open.XXXXXX)
app=
source "$(dirname "$0")/../../scripts/x11-session.sh"
source "$(dirname "$0")/app-windows.sh"
trap 'x11_stop; rm -rf "$scratch"' EXIT

x11_start || { echo "no X server" >&2; exit 1; }
x11_openbox || { echo "openbox did not start" >&2; exit 1; }
sleep 1

mkdir -p "$scratch/data" "$scratch/config" "$scratch/xdg" "$scratch/runtime"
chmod 700 "$scratch/runtime"
bench_document "$document" "$scratch/data" as-is
cp "$scratch/data/data.json" "$scratch/ten-years.json"
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/xdg XDG_RUNTIME_DIR=$scratch/runtime
export QT_QPA_PLATFORM=xcb TAVRINE_LANG=ru

hz=$(getconf CLK_TCK)
# Into $ticks: the program's processor time in clock ticks (user and system, fields 14 and 15;
# the name in parentheses, field 2, has no space).
read_ticks() {
    local stat
    read -r stat <"/proc/$app/stat"
    set -- ${stat#*) }
    ticks=$((${12} + ${13}))
}
# Into $now: the time in milliseconds.
read_now() {
    local us=${EPOCHREALTIME/[.,]/}
    now=$((us / 1000))
}
probe_script=$(dirname "$0")/open-probe.py

results=()
for run in $(seq "$runs"); do
    rm -rf "$scratch/data"
    mkdir -p "$scratch/data"
    cp "$scratch/ten-years.json" "$scratch/data/data.json"
    printf '{"display.mode": "notch", "onboardingDone": true, "journal.mode": "Список"}\n' \
        >"$scratch/data/settings.json"
    TAVRINE_DATA_DIR=$scratch/data "$program" >"$scratch/log" 2>&1 &
    app=$!
    x11_pids+=($app)
    sleep 8
    # Hover the notch: the panel opens; its header holds the button at its right end.
    xdotool mousemove 756 8
    sleep 1.5
    panel=$(panel_window)
    [ -n "$panel" ] || { echo "no panel window" >&2; exit 1; }
    read -r px py pw ph < <(geometry_of "$panel")
    bx=$((px + pw - 68))
    by=$((py + 11))
    xdotool mousemove "$bx" "$by"
    sleep 1
    coproc probe { python3 "$probe_script" 'Журнал'; }
    x11_pids+=("$probe_PID")
    # The program's idle rate, to take off its time during the open.
    read_ticks
    i0=$ticks
    sleep 1
    read_ticks
    idle=$((ticks - i0))
    c0=$ticks
    read_now
    t0=$now
    echo click >&"${probe[1]}"
    # The probe answers once the window shows; the processor time is sampled from then on.
    read -r mapped <&"${probe[0]}"
    [ "$mapped" = -1 ] && mapped=
    last=$c0
    quiet_since=$t0
    while :; do
        read_now
        read_ticks
        if [ "$ticks" != "$last" ]; then
            last=$ticks
            quiet_since=$now
        elif [ $((now - quiet_since)) -ge 200 ]; then
            break
        fi
        [ $((now - t0)) -gt 20000 ] && break
        sleep 0.01
    done
    kill "$probe_PID" 2>/dev/null || true
    wait "$probe_PID" 2>/dev/null || true
    settled=$((quiet_since - t0))
    cpu=$(awk -v c=$((last - c0)) -v i="$idle" -v s="$settled" -v hz="$hz" \
        'BEGIN { v = (c - i * s / 1000) * 1000 / hz; printf "%d", v < 0 ? 0 : v }')
    echo "run $run: mapped ${mapped:-?} ms, settled $settled ms, cpu $cpu ms"
    results+=("${mapped:-0} $settled $cpu")
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    sleep 1
done
printf '%s\n' "${results[@]}" | awk '{print $1}' | median | xargs printf 'median: mapped %s ms, '
printf '%s\n' "${results[@]}" | awk '{print $2}' | median | xargs printf 'settled %s ms, '
printf '%s\n' "${results[@]}" | awk '{print $3}' | median | xargs printf 'cpu %s ms'
echo " ($(cut -d' ' -f1-3 /proc/loadavg) load)"
