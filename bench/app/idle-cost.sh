#!/usr/bin/env bash
# Measures what the program costs while nobody touches it: starts it under Xvfb (with openbox
# unless --no-wm) on the ten-year document, lets it settle, optionally opens the journal
# (--journal: through the panel's "Открыть окно", then the pointer leaves it), then reads the
# processor time of all its threads (/proc/<pid>/task/*/schedstat, in nanoseconds) over a span
# of seconds and prints it as a share of one core, with the number of wake-ups.
#
#   bench/app/idle-cost.sh <tavrine> <document> <notch|menuBar> <running|stopwatch|countdown|stopped>
#                          [seconds] [closed|open] [--no-wm] [--journal]
#
# <document> is the project's ten-year writer (tav_write_ten_year), a data.json or a generator
# of one (see bench_document in app-windows.sh). The timer: "running" keeps the document's own
# open entry, "stopwatch" runs a plain one (no emoji, no countdown) started a minute ago,
# "countdown" an hour's countdown, "stopped" none.
#
# With "closed" or "open" the program starts as a first start instead (no data file, the
# onboarding never finished), so the onboarding window opens; "closed" closes it through the
# window manager before measuring, "open" leaves its welcome page playing.
#
# Nothing of the user's is touched: data and settings live in a scratch folder.
set -euo pipefail
program=$1
document=$2
mode=$3
timer=$4
shift 4
span=60
wm=1
journal=0
onboarding=
for arg in "$@"; do
    case $arg in
    --no-wm) wm=0 ;;
    --journal) journal=1 ;;
    closed | open) onboarding=$arg ;;
    *) span=$arg ;;
    esac
done

scratch=$(mktemp -d /tmp/tavrine-idle.XXXXXX)
source "$(dirname "$0")/../../scripts/x11-session.sh"
source "$(dirname "$0")/app-windows.sh"
trap 'x11_stop; rm -rf "$scratch"' EXIT

x11_start || { echo "no X server" >&2; exit 1; }
if [ "$wm" = 1 ]; then x11_openbox || { echo "openbox did not start" >&2; exit 1; }; fi
if [ "$mode" = menuBar ]; then
    trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
    x11_pids+=($!)
fi
sleep 1

mkdir -p "$scratch/data" "$scratch/config" "$scratch/xdg" "$scratch/runtime"
chmod 700 "$scratch/runtime"
if [ -z "$onboarding" ]; then
    setting=$timer
    [ "$timer" = running ] && setting=as-is
    bench_document "$document" "$scratch/data" "$setting"
    printf '{"display.mode": "%s", "onboardingDone": true, "journal.mode": "Список"}\n' "$mode" \
        >"$scratch/data/settings.json"
else
    printf '{"display.mode": "%s"}\n' "$mode" >"$scratch/data/settings.json"
fi

export TAVRINE_DATA_DIR=$scratch/data XDG_CONFIG_HOME=$scratch/config
export XDG_DATA_HOME=$scratch/xdg XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb
export TAVRINE_LANG=ru
"$program" >/dev/null 2>&1 &
app=$!
x11_pids+=($app)
sleep 8
if [ "$onboarding" = closed ]; then
    for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
        [ "$(xwininfo -id "$w" | awk '/Width:/ {print $2}')" = 880 ] &&
            xdotool windowactivate --sync "$w" key alt+F4
    done
    sleep 2
fi
if [ "$journal" = 1 ]; then
    # Hover the notch: the panel opens; its header holds "Открыть окно" at its right end.
    xdotool mousemove 756 8
    sleep 1.5
    panel=
    for w in $(xdotool search --onlyvisible --name '^Tavrine$' 2>/dev/null); do
        [ "$(xwininfo -id "$w" | awk '/Width:/ {print $2}')" -ge 100 ] && panel=$w
    done
    [ -n "$panel" ] || { echo "no panel window" >&2; exit 1; }
    read -r px py pw < <(xwininfo -id "$panel" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2}
             END {print x, y, w}')
    xdotool mousemove $((px + pw - 68)) $((py + 11)) click 1
    sleep 3
    xdotool search --onlyvisible --name 'Журнал' >/dev/null || { echo "no journal" >&2; exit 1; }
fi
# Park the pointer far from the notch and the window, as a user working elsewhere would.
xdotool mousemove 1400 940 2>/dev/null || true
sleep 5

# Every thread's processor time, sampled each second: threads come and go (a pool's workers end
# after a while idle), so each is counted from when it was first seen.
declare -A last
total=0
wakes=0
sample() {
    local t v w
    for t in /proc/"$app"/task/*; do
        read -r v _ w <"$t/schedstat" 2>/dev/null || continue
        t=${t##*/}
        if [ -n "${last[$t]:-}" ]; then
            total=$((total + v - ${last[$t]%:*}))
            wakes=$((wakes + w - ${last[$t]#*:}))
        elif [ "$1" = counting ]; then
            total=$((total + v))
            wakes=$((wakes + w))
        fi
        last[$t]=$v:$w
    done
}
sample baseline
for _ in $(seq "$span"); do
    sleep 1
    sample counting
done
label="$mode $timer"
[ -n "$onboarding" ] && label="$label, onboarding $onboarding"
[ "$journal" = 1 ] && label="$label, journal open"
[ "$wm" = 1 ] && label="$label, openbox" || label="$label, no window manager"
awk -v c="$total" -v w="$wakes" -v s="$span" -v l="$label" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { printf "%s: %.3f s of CPU in %d s = %.3f %% of a core, %.1f wake-ups a second (load %s)\n",
             l, c / 1e9, s, 100 * c / 1e9 / s, w / s, load }'
