#!/usr/bin/env bash
# Starts the program with TAVRINE_GOOGLE_CONFIG naming what is no configuration file: a pipe
# that nobody writes and a device that never ends. Each start must go on without Google
# Calendar, say why in its log, and end in order on SIGTERM.
#
#   run-google-config.sh <program> <work folder>
set -uo pipefail
program=$1 work=$2
failed=0

complain() {
    echo "google config: $*"
    failed=1
}

# running PID: true while the process is there.
running() { kill -0 "$1" 2>/dev/null; }

rm -rf "$work"
mkdir -p "$work"
mkfifo -m 600 "$work/pipe.plist"

for config in "$work/pipe.plist" /dev/zero; do
    name=$(basename "$config")
    case_dir=$work/$name-case
    mkdir -p "$case_dir/data" "$case_dir/config" "$case_dir/xdg-data"
    mkdir -p -m 700 "$case_dir/runtime"
    env TAVRINE_DATA_DIR="$case_dir/data" QT_QPA_PLATFORM=offscreen \
        XDG_CONFIG_HOME="$case_dir/config" XDG_DATA_HOME="$case_dir/xdg-data" \
        XDG_RUNTIME_DIR="$case_dir/runtime" TAVRINE_GOOGLE_CONFIG="$config" \
        "$program" >"$case_dir/stdout.txt" 2>"$case_dir/stderr.txt" &
    pid=$!

    # The configuration is worked out before the event loop starts; its log line says it was.
    said=0
    for _ in $(seq 600); do
        if grep -qF "Tavrine: настройка Google не прочитана: $config: " "$case_dir/stderr.txt"; then
            said=1
            break
        fi
        running "$pid" || break
        sleep 0.05
    done
    [ "$said" = 1 ] || complain "$name: no log line about the configuration: $(head -c 2000 "$case_dir/stderr.txt")"

    # Running, and still running a moment later: the start went on.
    sleep 1
    if ! running "$pid"; then
        wait "$pid"
        complain "$name: the program ended by itself with status $?: $(head -c 2000 "$case_dir/stderr.txt")"
        continue
    fi
    kill -TERM "$pid"
    for _ in $(seq 400); do
        running "$pid" || break
        sleep 0.05
    done
    if running "$pid"; then
        complain "$name: still running 20 s after SIGTERM"
        kill -KILL "$pid"
    fi
    wait "$pid"
    status=$?
    [ "$status" = 0 ] || complain "$name: ended with status $status after SIGTERM"
done
exit "$failed"
