#!/usr/bin/env bash
# Starts the program on fresh data folders with the weekly automatic report switched on and
# entries of last week, and checks what each start leaves behind:
#   - the first start writes last week's CSV (its PDF with client reports) into a folder it
#     makes private (0700), and remembers it;
#   - a second start writes nothing, also when the file was taken away;
#   - an empty or relative folder writes nothing anywhere and remembers nothing;
#   - a damaged data.json remembers no week as handled;
#   - a pipe in the logo's place holds no start up: the PDF is written (without the logo) and the
#     program ends on SIGTERM;
#   - a link planted at the report's name is replaced by the report, and the file it pointed to
#     keeps its bytes and its bits.
# Each start runs the whole launch and ends right after it (the add mode of the diagnostic
# driver, which works on the current week only).
#
#   run-autoreport.sh <program> <work folder>
set -uo pipefail
program=$1 work=$2
failed=0

complain() {
    echo "autoreport: $*"
    failed=1
}

# The weeks run in UTC here, so that every week has seven days of 86400 seconds.
export TZ=UTC
week_of() { date -u -d "@$1" +%G-%V; }

# fresh NAME: an empty case folder with its data, settings, runtime and working folders.
fresh() {
    case_dir=$work/$1
    rm -rf "$case_dir"
    mkdir -p "$case_dir/data" "$case_dir/config" "$case_dir/xdg-data" "$case_dir/cwd"
    mkdir -p -m 700 "$case_dir/runtime"
}

# entries: data.json with two entries of last week (a week before now, an hour each) and one of
# this week, which no report of last week holds.
entries() {
    local now=$1 iso
    iso() { date -u -d "@$1" +%Y-%m-%dT%H:%M:%SZ; }
    cat >"$case_dir/data/data.json" <<EOF
{"version":1,"projects":[{"id":"11111111-1111-1111-1111-111111111111","name":"Site","color":"teal"}],
"entries":[
{"id":"33333333-3333-3333-3333-333333333333","title":"This week","start":"$(iso $((now - 60)))","end":"$(iso $((now - 30)))","note":"","pausedTotal":0},
{"id":"22222222-2222-2222-2222-222222222222","title":"Layout","projectID":"11111111-1111-1111-1111-111111111111","start":"$(iso $((now - 7 * 86400 + 60)))","end":"$(iso $((now - 7 * 86400 + 3660)))","note":"","pausedTotal":0},
{"id":"44444444-4444-4444-4444-444444444444","title":"Call","start":"$(iso $((now - 7 * 86400)))","end":"$(iso $((now - 7 * 86400 + 1800)))","note":"","pausedTotal":0}
]}
EOF
}

# settings FOLDER [CLIENT]: the automatic report on, weekly, into FOLDER; PDF with CLIENT=1.
settings() {
    local client=false
    [ "${2:-}" = 1 ] && client=true
    python3 - "$case_dir/data/settings.json" "$1" "$client" <<'EOF'
import json, sys
path, folder, client = sys.argv[1], sys.argv[2], sys.argv[3] == "true"
json.dump({"extra.autoReport": True, "extra.autoReport.period": "week",
           "extra.autoReport.folder": folder, "extra.clientReport": client},
          open(path, "w"))
EOF
}

# start: one start of the program on the case folder, ended after its launch.
start() {
    (cd "$case_dir/cwd" &&
        env TAVRINE_DATA_DIR="$case_dir/data" QT_QPA_PLATFORM=offscreen \
            XDG_CONFIG_HOME="$case_dir/config" XDG_DATA_HOME="$case_dir/xdg-data" \
            XDG_RUNTIME_DIR="$case_dir/runtime" TAVRINE_ADDTEST=1 \
            timeout 60 "$program" >"$case_dir/stdout.txt" 2>"$case_dir/stderr.txt")
    local status=$?
    [ "$status" -eq 0 ] || complain "$1: the program ended with status $status: $(cat "$case_dir/stderr.txt")"
}

# start_and_term NAME: the program started on the case folder as a user starts it; once a report
# is in the folder it is sent SIGTERM, and must end by itself, with status 0.
start_and_term() {
    (cd "$case_dir/cwd" &&
        exec env TAVRINE_DATA_DIR="$case_dir/data" QT_QPA_PLATFORM=offscreen \
            XDG_CONFIG_HOME="$case_dir/config" XDG_DATA_HOME="$case_dir/xdg-data" \
            XDG_RUNTIME_DIR="$case_dir/runtime" \
            "$program" >"$case_dir/stdout.txt" 2>"$case_dir/stderr.txt") &
    local pid=$! tries=0
    while [ -z "$(files_in "$case_dir/reports")" ] && kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 600 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    [ -n "$(files_in "$case_dir/reports")" ] || complain "$1: no report was written within a minute"
    kill -TERM "$pid" 2>/dev/null
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 300 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        complain "$1: the program did not end within 30 s of SIGTERM"
        kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || complain "$1: the program ended with status $status: $(cat "$case_dir/stderr.txt")"
}

# setting KEY: the text stored under KEY, empty when there is none.
setting() {
    python3 - "$case_dir/data/settings.json" "$1" <<'EOF'
import json, sys
try:
    print(json.load(open(sys.argv[1])).get(sys.argv[2], ""))
except (OSError, ValueError):
    print("")
EOF
}

# files_in FOLDER: the files below FOLDER, one a line.
files_in() { find "$1" -type f 2>/dev/null | sort; }

run_cases() {
    local now key before monday
    now=$(date -u +%s)
    # The key of last week: the date of its Monday.
    before=$((now - 7 * 86400))
    monday=$((before - ($(date -u -d "@$before" +%u) - 1) * 86400))
    key=week-$(date -u -d "@$monday" +%Y-%m-%d)

    # Last week's CSV at the first start, and nothing at the second.
    fresh csv
    entries "$now"
    settings "$case_dir/reports"
    start csv
    local written
    written=$(files_in "$case_dir/reports")
    [ "$(printf '%s\n' "$written" | grep -c '\.csv$')" = 1 ] && [ "$(printf '%s\n' "$written" | wc -l)" = 1 ] ||
        complain "csv: one CSV file expected, found: $written"
    [ "$(setting extra.autoReport.last)" = "$key" ] ||
        complain "csv: the week stored is '$(setting extra.autoReport.last)', not $key"
    [ "$(setting extra.autoReport.lastFile)" = "$(basename "$written")" ] ||
        complain "csv: the file stored is '$(setting extra.autoReport.lastFile)'"
    grep -q '"Layout"' "$written" && grep -q '"Call"' "$written" ||
        complain "csv: last week's entries are not in $written"
    grep -q 'This week' "$written" && complain "csv: this week's entry is in last week's report"
    [ "$(stat -c %a "$case_dir/reports")" = 700 ] ||
        complain "csv: the report folder made is $(stat -c %a "$case_dir/reports"), not 700"
    [ "$(head -c 3 "$written" | od -An -tx1 | tr -d ' \n')" = efbbbf ] ||
        complain "csv: the file does not begin with the byte-order mark"
    local report_name
    report_name=$(basename "$written")
    rm -f "$written"
    start "csv, second start"
    [ -z "$(files_in "$case_dir/reports")" ] || complain "csv: the second start wrote $(files_in "$case_dir/reports")"

    # With client reports: the PDF.
    fresh pdf
    entries "$now"
    settings "$case_dir/reports" 1
    start pdf
    written=$(files_in "$case_dir/reports")
    [[ "$written" == *.pdf ]] && [ "$(head -c 5 "$written")" = "%PDF-" ] ||
        complain "pdf: one PDF file expected, found: $written"

    # A pipe in the logo's place: the PDF is written at the start, which ends on SIGTERM.
    fresh fifo
    entries "$now"
    settings "$case_dir/reports" 1
    mkfifo "$case_dir/data/export-logo.png"
    start_and_term "pipe for a logo"
    written=$(files_in "$case_dir/reports")
    [[ "$written" == *.pdf ]] && [ "$(head -c 5 "$written" 2>/dev/null)" = "%PDF-" ] ||
        complain "pipe for a logo: one PDF file expected, found: $written"
    [ -p "$case_dir/data/export-logo.png" ] || complain "pipe for a logo: the pipe is gone"

    # A link at the report's name to a file elsewhere: the link gives way to the report.
    fresh link
    entries "$now"
    settings "$case_dir/reports"
    mkdir -p "$case_dir/reports" "$case_dir/elsewhere"
    printf "the user's own file\n" >"$case_dir/elsewhere/thesis.txt"
    chmod 644 "$case_dir/elsewhere/thesis.txt"
    ln -s "$case_dir/elsewhere/thesis.txt" "$case_dir/reports/$report_name"
    start link
    [ "$(cat "$case_dir/elsewhere/thesis.txt")" = "the user's own file" ] ||
        complain "link: the file the link pointed to was written: $(head -c 200 "$case_dir/elsewhere/thesis.txt")"
    [ "$(stat -c %a "$case_dir/elsewhere/thesis.txt")" = 644 ] ||
        complain "link: the file the link pointed to is now $(stat -c %a "$case_dir/elsewhere/thesis.txt")"
    [ -f "$case_dir/reports/$report_name" ] && [ ! -L "$case_dir/reports/$report_name" ] ||
        complain "link: the report's name is not a file of its own"
    grep -q '"Layout"' "$case_dir/reports/$report_name" || complain "link: the report does not hold last week"
    [ "$(stat -c %a "$case_dir/reports/$report_name")" = 600 ] ||
        complain "link: the report is $(stat -c %a "$case_dir/reports/$report_name"), not 600"

    # An empty or a relative folder: no file anywhere, no week stored.
    local folder name
    for folder in "" "   " "reports" "./reports"; do
        name="folder '$folder'"
        fresh nofolder
        entries "$now"
        settings "$folder"
        start "$name"
        [ -z "$(files_in "$case_dir/cwd")" ] || complain "$name: written where the program ran: $(files_in "$case_dir/cwd")"
        [ -z "$(files_in "$case_dir" | grep -E '\.(csv|pdf)$')" ] ||
            complain "$name: a report was written: $(files_in "$case_dir" | grep -E '\.(csv|pdf)$')"
        [ -z "$(setting extra.autoReport.last)" ] || complain "$name: a week was stored"
    done

    # A data file that cannot be decoded: the store starts empty, and no week is handled.
    fresh damaged
    echo '{"version":1,"entries":[' >"$case_dir/data/data.json"
    settings "$case_dir/reports"
    start damaged
    [ -z "$(files_in "$case_dir/reports")" ] || complain "damaged: a report was written"
    [ -z "$(setting extra.autoReport.last)" ] || complain "damaged: the week $(setting extra.autoReport.last) was stored"
}

rm -rf "$work"
mkdir -p "$work"
# A start at the very end of a week may launch in the next one; the cases then run again.
for attempt in 1 2; do
    failed=0
    started=$(week_of "$(date -u +%s)")
    run_cases
    [ "$(week_of "$(date -u +%s)")" = "$started" ] && break
done
exit "$failed"
