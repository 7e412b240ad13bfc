#!/usr/bin/env bash
# Runs the program's extended self-check (TAVRINE_EXTRASTEST) on a data folder made for it and
# fails unless the run ends with status 0, prints no FAIL line, prints every
# check listed in the labels file in that order, writes every picture, and saves its last change.
#
#   run-extrastest.sh <program> <labels file> <work folder> <TZ> [prepared data.json] [fake time]
#                     [screen]
#
# With a prepared data.json the run starts from it; with a fake time (faketime's form, e.g.
# "2026-03-29 00:30:00") the wall clock starts at that moment. The screen is "laptop" (the
# default) or "small", the offscreen platform's own.
set -uo pipefail
program=$1 labels=$2 work=$3 zone=$4 prepared=${5:-} when=${6:-} screen=${7:-laptop}

who=self-check
. "$(dirname "$0")/diagnostic-run.sh"

fresh_work "$work"
[ -n "$prepared" ] && cp "$prepared" "$work/data/data.json"

# A laptop's screen, 1440 x 900, where the open notch with a task's due calendar fits whole; or
# the offscreen platform's own, 800 x 800, where the tab's content scrolls to keep the room below
# the panel free.
qpa=offscreen
[ "$screen" = laptop ] && qpa="offscreen:configfile=$(dirname "$labels")/laptop-screen.json"

run=("$program")
if [ -n "$when" ]; then
    export FAKETIME_DONT_FAKE_MONOTONIC=1
    run=(faketime "$when" "$program")
fi
run_diagnostic "$work" "$zone" TAVRINE_EXTRASTEST 90 "${run[@]}"

check_clean_end "$work"
sed -n -E 's/^(OK   |FAIL )//p' "$work/stdout.txt" >"$work/printed.txt"
grep -v '^$' "$labels" >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/printed.txt" >"$work/labels.diff" ||
    complain "the checks printed differ from $labels: $(cat "$work/labels.diff")"

# Every picture the run is to write.
pictures=(settings-top settings-main settings-scrolled settings-advanced export-pdf export-csv
    project-editor year-card year-report year-export board-kanban board-priority board-project
    segments report-view form-project form-expenses form-economy form-entry form-calendar
    form-entry-closed tasks archive due-picker due-light
    onboarding-customize-dark onboarding-customize-light onboarding-appearance-dark
    onboarding-appearance-light onboarding-demos-dark onboarding-demos-light
    onboarding-0 onboarding-1 onboarding-2 onboarding-3
    journal report-week report-hover report-month-light report-day report-narrow split
    journal-selected notch-new-project notch-pins-undo notch-tasks notch-due notch-calendar)
for name in "${pictures[@]}"; do
    is_png "$work/out/$name.png" || complain "no picture $name.png"
done

grep -qx 'EXTRASTEST saved at the end: true' "$work/stdout.txt" ||
    complain "the store was not saved at the orderly end"
# The chain's last change to the store is the click that completes the task "Живой срок" in the
# notch, after its banner marked it reminded; the file must hold both.
/usr/bin/python3 - "$work/data/data.json" <<'PY' || complain "the last change of the run was not saved at its end"
import json, sys
try:
    tasks = json.load(open(sys.argv[1], encoding="utf-8")).get("tasks", [])
except (OSError, ValueError):
    sys.exit(1)
live = [t for t in tasks if t.get("title") == "Живой срок"]
sys.exit(0 if live and live[0].get("done") and live[0].get("dueReminded") else 1)
PY
finish "$work"
