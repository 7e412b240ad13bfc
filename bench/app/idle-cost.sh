#!/usr/bin/env bash
# Measures what the program costs while nobody touches it: starts it under Xvfb with openbox on
# the ten-year document, lets it settle, then reads its CPU time (utime + stime from
# /proc/<pid>/stat) over a span of seconds and prints it as a share of one core.
#
#   bench/app/idle-cost.sh <tavrine> <tav_write_ten_year> <notch|menuBar> <running|stopped> [seconds]
#       [onboarding]
#
# With `onboarding` set to "closed" or "open" the program starts as a first start instead (no data
# file, the onboarding never finished), so the onboarding window opens; "closed" closes it
# through the window manager before measuring, "open" leaves its welcome page playing.
#
# Nothing of the user's is touched: data and settings live in a scratch folder.
set -euo pipefail
program=$1
writer=$2
mode=$3
timer=$4
span=${5:-60}
onboarding=${6:-}

scratch=$(mktemp -d /tmp/tavrine-idle.XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1512x982x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
if [ "$mode" = menuBar ]; then
    trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
    pids+=($!)
fi
sleep 1

mkdir -p "$scratch/data" "$scratch/config" "$scratch/xdg" "$scratch/runtime"
chmod 700 "$scratch/runtime"
stopped=()
[ "$timer" = stopped ] && stopped=(--stopped)
if [ -z "$onboarding" ]; then
    "$writer" "$scratch/data" "${stopped[@]}" >/dev/null
    printf '{"display.mode": "%s", "onboardingDone": true}\n' "$mode" >"$scratch/data/settings.json"
else
    printf '{"display.mode": "%s"}\n' "$mode" >"$scratch/data/settings.json"
fi

export TAVRINE_DATA_DIR=$scratch/data XDG_CONFIG_HOME=$scratch/config
export XDG_DATA_HOME=$scratch/xdg XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb
"$program" >/dev/null 2>&1 &
app=$!
pids+=($app)
sleep 8
if [ "$onboarding" = closed ]; then
    for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
        [ "$(xwininfo -id "$w" | awk '/Width:/ {print $2}')" = 880 ] &&
            xdotool windowactivate --sync "$w" key alt+F4
    done
    sleep 2
fi
# Park the pointer far from the notch, as a user working elsewhere would.
xdotool mousemove 200 700 2>/dev/null || true
sleep 2

ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$span"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$span" -v m="$mode" -v r="$timer" \
    -v o="${onboarding:+ onboarding $onboarding}" \
    'BEGIN { printf "%s %s%s: %.2f s of CPU in %d s = %.3f %% of a core\n", m, r, o, t / hz, s, 100 * t / hz / s }'
