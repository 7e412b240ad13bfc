# Sourced by the scripts that run one of the program's diagnostic modes on a work folder made
# for it: the fresh folders, the run itself, the complaints and the closing report.
# Set `who` (the complaints' prefix) before sourcing.

failed=0

# Empties the work folder and makes its data, output, settings and runtime folders.
fresh_work() {
    rm -rf "$1"
    mkdir -p "$1/data" "$1/out" "$1/config" "$1/xdg-data"
    mkdir -p -m 700 "$1/runtime"
}

# run_diagnostic WORK ZONE VARIABLE SECONDS COMMAND...: runs the command headless in the zone
# on the work folder's folders, with VARIABLE naming its output folder, within SECONDS. Set `qpa`
# to run on another headless platform than the plain offscreen one (a screen of another size).
# Standard output and error land in WORK/stdout.txt and WORK/stderr.txt; `status` is the exit
# status.
run_diagnostic() {
    local work=$1 zone=$2 variable=$3 limit=$4
    shift 4
    env TZ="$zone" TAVRINE_DATA_DIR="$work/data" "$variable=$work/out" QT_QPA_PLATFORM="${qpa:-offscreen}" \
        XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/xdg-data" \
        XDG_RUNTIME_DIR="$work/runtime" \
        timeout "$limit" "$@" >"$work/stdout.txt" 2>"$work/stderr.txt"
    status=$?
}

complain() {
    echo "$who: $*"
    failed=1
}

# Complains unless the run ended with status 0 and printed no FAIL line.
check_clean_end() {
    [ "$status" -eq 0 ] || complain "the program ended with status $status"
    grep -a '^FAIL' "$1/stdout.txt" && complain "FAIL lines printed"
}

is_png() {
    [ -f "$1" ] && [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]
}

# finish WORK [LINES]: after a complaint shows the run's standard output and its standard error
# (its last LINES lines when given); exits with the verdict.
finish() {
    if [ "$failed" -ne 0 ]; then
        echo "---- standard output"
        cat "$1/stdout.txt"
        echo "---- standard error"
        if [ -n "${2:-}" ]; then tail -n "$2" "$1/stderr.txt"; else cat "$1/stderr.txt"; fi
    fi
    exit "$failed"
}
