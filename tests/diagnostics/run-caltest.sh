#!/usr/bin/env bash
# Runs the day calendar's diagnostic mode (TAVRINE_CALTEST) on a data folder made for it and
# fails unless it ends with status 0, prints 24 OK lines, no FAIL line and "CALDONE" last, and
# writes its six pictures.
#
#   run-caltest.sh <program> <work folder> <TZ>
set -uo pipefail
program=$1 work=$2 zone=$3

who=caltest
. "$(dirname "$0")/diagnostic-run.sh"

fresh_work "$work"
run_diagnostic "$work" "$zone" TAVRINE_CALTEST 60 "$program"
check_clean_end "$work"
ok=$(grep -ac '^OK   ' "$work/stdout.txt")
[ "$ok" -eq 24 ] || complain "$ok OK lines instead of 24"
[ "$(tail -n 1 "$work/stdout.txt")" = CALDONE ] || complain "CALDONE is not the last line"
for name in cal-dark cal-light cal-hover cal-empty cal-window cal-new; do
    is_png "$work/out/$name.png" || complain "no picture $name.png"
done
finish "$work" 40
