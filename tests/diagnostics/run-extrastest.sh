#!/usr/bin/env bash
# Runs the program's extended self-check (TAVRINE_EXTRASTEST) on a data folder made for it and
# fails unless the run ends with status 0, prints no FAIL line, prints every check listed in the
# labels file in that order, and saves its last change at the orderly end.
#
#   run-extrastest.sh <program> <labels file> <work folder> <TZ> [prepared data.json] [fake time]
#
# With a prepared data.json the run starts from it; with a fake time (faketime's form, e.g.
# "2026-03-29 00:30:00") the wall clock starts at that moment.
set -uo pipefail
program=$1 labels=$2 work=$3 zone=$4 prepared=${5:-} when=${6:-}

rm -rf "$work"
mkdir -p "$work/data" "$work/out" "$work/config" "$work/xdg-data"
mkdir -p -m 700 "$work/runtime"
[ -n "$prepared" ] && cp "$prepared" "$work/data/data.json"

run=("$program")
if [ -n "$when" ]; then
    export FAKETIME_DONT_FAKE_MONOTONIC=1
    run=(faketime "$when" "$program")
fi

TZ=$zone TAVRINE_DATA_DIR="$work/data" TAVRINE_EXTRASTEST="$work/out" QT_QPA_PLATFORM=offscreen \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/xdg-data" XDG_RUNTIME_DIR="$work/runtime" \
    timeout 90 "${run[@]}" >"$work/stdout.txt" 2>"$work/stderr.txt"
status=$?

failed=0
complain() {
    echo "self-check: $*"
    failed=1
}
[ "$status" -eq 0 ] || complain "the program ended with status $status"
grep -a '^FAIL' "$work/stdout.txt" && complain "FAIL lines printed"
sed -n -E 's/^(OK   |FAIL )//p' "$work/stdout.txt" >"$work/printed.txt"
diff -u "$labels" "$work/printed.txt" >"$work/labels.diff" ||
    complain "the checks printed differ from $labels: $(cat "$work/labels.diff")"
# The closed-month checks leave the month lock set as their last change, 4 s into the run; only
# the save of the orderly end can have written it.
grep -q '"lockedBefore"' "$work/data/data.json" 2>/dev/null ||
    complain "the last change of the run was not saved at its end"

if [ "$failed" -ne 0 ]; then
    echo "---- standard output"
    cat "$work/stdout.txt"
    echo "---- standard error"
    cat "$work/stderr.txt"
fi
exit "$failed"
