#!/usr/bin/env bash
# Runs the day calendar's diagnostic mode (TAVRINE_CALTEST) on a data folder made for it and
# fails unless it ends with status 0, prints 24 OK lines, no FAIL line and "CALDONE" last, and
# writes its six pictures.
#
#   run-caltest.sh <program> <work folder> <TZ>
set -uo pipefail
program=$1 work=$2 zone=$3

rm -rf "$work"
mkdir -p "$work/data" "$work/out" "$work/config" "$work/xdg-data"
mkdir -p -m 700 "$work/runtime"

TZ=$zone TAVRINE_DATA_DIR="$work/data" TAVRINE_CALTEST="$work/out" QT_QPA_PLATFORM=offscreen \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/xdg-data" XDG_RUNTIME_DIR="$work/runtime" \
    timeout 60 "$program" >"$work/stdout.txt" 2>"$work/stderr.txt"
status=$?

failed=0
complain() {
    echo "caltest: $*"
    failed=1
}
[ "$status" -eq 0 ] || complain "the program ended with status $status"
grep -a '^FAIL' "$work/stdout.txt" && complain "FAIL lines printed"
ok=$(grep -ac '^OK   ' "$work/stdout.txt")
[ "$ok" -eq 24 ] || complain "$ok OK lines instead of 24"
[ "$(tail -n 1 "$work/stdout.txt")" = CALDONE ] || complain "CALDONE is not the last line"
for name in cal-dark cal-light cal-hover cal-empty cal-window cal-new; do
    file="$work/out/$name.png"
    [ -f "$file" ] && [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        complain "no picture $name.png"
done

if [ "$failed" -ne 0 ]; then
    echo "---- standard output"
    cat "$work/stdout.txt"
    echo "---- standard error"
    tail -n 40 "$work/stderr.txt"
fi
exit "$failed"
