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

who=self-check
. "$(dirname "$0")/diagnostic-run.sh"

fresh_work "$work"
[ -n "$prepared" ] && cp "$prepared" "$work/data/data.json"

run=("$program")
if [ -n "$when" ]; then
    export FAKETIME_DONT_FAKE_MONOTONIC=1
    run=(faketime "$when" "$program")
fi
run_diagnostic "$work" "$zone" TAVRINE_EXTRASTEST 90 "${run[@]}"

check_clean_end "$work"
sed -n -E 's/^(OK   |FAIL )//p' "$work/stdout.txt" >"$work/printed.txt"
diff -u "$labels" "$work/printed.txt" >"$work/labels.diff" ||
    complain "the checks printed differ from $labels: $(cat "$work/labels.diff")"
# The closed-month checks leave the month lock set as their last change, 4 s into the run; only
# the save of the orderly end can have written it.
grep -q '"lockedBefore"' "$work/data/data.json" 2>/dev/null ||
    complain "the last change of the run was not saved at its end"
finish "$work"
