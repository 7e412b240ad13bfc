#!/usr/bin/env bash
# Measures the real program's start on a document, from its start to its panel drawn on the
# screen (bench/app/panel-probe.py watches for the panel's first pixels): what a user waits for.
# The program is then ended with SIGTERM, and the time to its end (the rest of the history read,
# the copies of the file read made, the final save done, the process gone) is printed beside it.
# Beside them, as yardsticks of the same run, the time `cat` takes to read the file and, given a
# timewarrior database of the same intervals, the time `timew export` takes. Each run times them
# one after the other, so all see the same load. Prints one line per run and the medians:
# wall-clock and processor time of each, and the ratios of the medians (of the time to the panel).
#
#   bench/app/load-time.sh <tavrine> <document> [runs] [timewarrior database]
#
# <document> is the project's ten-year writer (tav_write_ten_year), a data.json or a generator
# of one (see bench_document in app-windows.sh). The database may be given as TIMEWARRIORDB
# instead. The program runs on a session bus of its own, as on a desktop (without one, the bus
# library would start a helper process to look for it). Nothing of the user's is touched: data
# and settings live in a scratch folder.
set -euo pipefail
export LC_ALL=C
if [ -z "${TAVRINE_BENCH_BUS:-}" ]; then
    TAVRINE_BENCH_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
program=$1
document=$2
runs=${3:-5}
timew_db=${4:-${TIMEWARRIORDB:-}}
if [ -n "$timew_db" ] && ! command -v timew >/dev/null; then
    echo "a timewarrior database is given but there is no timew" >&2
    exit 1
fi

scratch=$(mktemp -d /tmp/tavrine-load.XXXXXX)
source "$(dirname "$0")/../../scripts/x11-session.sh"
source "$(dirname "$0")/app-windows.sh"
trap 'x11_stop; rm -rf "$scratch"' EXIT

x11_start || { echo "no X server" >&2; exit 1; }
mkdir -p "$scratch/config" "$scratch/xdg" "$scratch/runtime"
chmod 700 "$scratch/runtime"
bench_document "$document" "$scratch/doc" stopped
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/xdg XDG_RUNTIME_DIR=$scratch/runtime
export QT_QPA_PLATFORM=xcb TAVRINE_LANG=ru

# "<wall ms> <cpu ms>" of a command, its output dropped.
timed() {
    local t0 t1 cpu TIMEFORMAT='%U %S'
    t0=$EPOCHREALTIME
    cpu=$({ time "$@" >/dev/null 2>&1; } 2>&1 | awk '{printf "%d", ($1 + $2) * 1000}')
    t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" -v c="$cpu" 'BEGIN { printf "%d %d\n", (b - a) * 1000, c }'
}

# "<ms to the panel drawn> <ms to the end> <cpu ms>" of the program (panel-probe.py).
timed_program() {
    local line
    line=$(python3 "$(dirname "$0")/panel-probe.py" "$program")
    [ "${line%% *}" != -1 ] || { echo "the program drew no panel" >&2; return 1; }
    echo "$line"
}

results=$scratch/results
for run in $(seq "$runs"); do
    rm -rf "$scratch/data"
    mkdir -p "$scratch/data"
    cp "$scratch/doc/data.json" "$scratch/data/data.json"
    printf '{"display.mode": "notch", "onboardingDone": true}\n' >"$scratch/data/settings.json"
    read -r cat_wall cat_cpu < <(timed cat "$scratch/data/data.json")
    read -r wall end cpu < <(TAVRINE_DATA_DIR=$scratch/data timed_program)
    timew_wall=0 timew_cpu=0
    if [ -n "$timew_db" ]; then
        read -r timew_wall timew_cpu < <(TIMEWARRIORDB=$timew_db timed timew export)
    fi
    printf 'run %d: program %5d ms to the panel, %5d ms to its end (cpu %5d ms), cat %4d ms (cpu %4d ms)' \
        "$run" "$wall" "$end" "$cpu" "$cat_wall" "$cat_cpu"
    [ -z "$timew_db" ] || printf ', timew export %5d ms (cpu %5d ms)' "$timew_wall" "$timew_cpu"
    printf '  (load %s)\n' "$(cut -d' ' -f1 /proc/loadavg)"
    echo "$wall $cpu $cat_wall $cat_cpu $timew_wall $timew_cpu $end" >>"$results"
done
column() { awk -v c="$1" '{print $c}' "$results" | median; }
ratio() { awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN { printf f, (b > 0) ? a / b : 0 }'; }
wall=$(column 1)
cat_wall=$(column 3)
timew_wall=$(column 5)
printf 'median: program %s ms to the panel, %s ms to its end (cpu %s ms), cat %s ms (cpu %s ms)' \
    "$wall" "$(column 7)" "$(column 2)" "$cat_wall" "$(column 4)"
[ -z "$timew_db" ] || printf ', timew export %s ms (cpu %s ms)' "$timew_wall" "$(column 6)"
printf ', program / cat %s' "$(ratio "$wall" "$cat_wall" %.1f)"
[ -z "$timew_db" ] || printf ', program / timew export %s' "$(ratio "$wall" "$timew_wall" %.2f)"
echo " (load $(cut -d' ' -f1-3 /proc/loadavg))"
