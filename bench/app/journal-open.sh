#!/usr/bin/env bash
# Measures how long the real program takes to open the journal on the ten-year document: starts
# it under Xvfb with openbox, lets it settle, opens the notch panel by hovering it and clicks its
# "Открыть окно" button, then reports
#   - mapped: from the click until the journal's window is on the screen;
#   - settled: from the click until the program stops using the processor (sampled every
#     10 ms, settled after 200 ms without a tick), i.e. until the window is drawn;
#   - cpu: the processor time the program spent in that span, less what it spends idle.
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
x11_openbox
sleep 1

mkdir -p "$scratch/data" "$scratch/config" "$scratch/xdg" "$scratch/runtime"
chmod 700 "$scratch/runtime"
bench_document "$document" "$scratch/data" as-is
cp "$scratch/data/data.json" "$scratch/ten-years.json"
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/xdg XDG_RUNTIME_DIR=$scratch/runtime
export QT_QPA_PLATFORM=xcb TAVRINE_LANG=ru

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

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
    # The program's idle rate, to take off its time during the open.
    i0=$(ticks)
    sleep 1
    idle=$(($(ticks) - i0))
    c0=$(ticks)
    t0=$(now_ms)
    xdotool click 1
    mapped=
    last=$(ticks)
    quiet_since=$(now_ms)
    while :; do
        t=$(now_ms)
        if [ -z "$mapped" ] && xdotool search --onlyvisible --name 'Журнал' >/dev/null 2>&1; then
            mapped=$((t - t0))
        fi
        c=$(ticks)
        if [ "$c" != "$last" ]; then
            last=$c
            quiet_since=$t
        elif [ -n "$mapped" ] && [ $((t - quiet_since)) -ge 200 ]; then
            break
        fi
        [ $((t - t0)) -gt 20000 ] && break
        sleep 0.01
    done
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
