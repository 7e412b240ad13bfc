#!/usr/bin/env bash
# Runs the program in one diagnostic mode on fresh folders and checks what it printed and wrote.
#
#   run_mode.sh PROGRAM VARIABLE VALUE SECONDS [--line REGEX]... [--err REGEX]... [--png NAME]...
#               [--pngs PREFIX N]
#
# VALUE "out" stands for the mode's output folder (made fresh); any other text is passed as it
# is. The program must end by itself with status 0 within SECONDS. Every --line must match a
# whole line of standard output (extended regular expression), every --err one of standard error;
# every --png must be a PNG file
# in the output folder; --pngs PREFIX N checks PREFIX00.png to PREFIX<N-1>.png. The program is
# started in an empty working directory, which must still be empty when it has ended (the timer
# mode plays the chime, whose sound file belongs in the temporary folder).
set -euo pipefail
program=$1 variable=$2 value=$3 limit=$4
shift 4

work=$(mktemp -d "${TMPDIR:-/tmp}/tavrine-mode.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/config" "$work/share" "$work/out" "$work/cwd"
mkdir -p -m 700 "$work/runtime"
[ "$value" = out ] && value="$work/out"

set +e
cd "$work/cwd"
env XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share" XDG_RUNTIME_DIR="$work/runtime" \
    TAVRINE_DATA_DIR="$work/data" QT_QPA_PLATFORM=offscreen "$variable=$value" \
    timeout "$limit" "$program" >"$work/stdout" 2>"$work/stderr"
status=$?
cd /
set -e

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
is_png() {
    [ -f "$1" ] && [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]
}

[ "$status" -eq 0 ] || fail "exit status $status"
left=$(ls -A "$work/cwd")
[ -z "$left" ] || fail "files left in the working directory: $left"
while [ $# -gt 0 ]; do
    case $1 in
    --line)
        LC_ALL=C grep -qxE -- "$2" "$work/stdout" || fail "no line matching: $2"
        shift 2
        ;;
    --err)
        LC_ALL=C grep -qxE -- "$2" "$work/stderr" || fail "no error line matching: $2"
        shift 2
        ;;
    --png)
        is_png "$work/out/$2" || fail "no picture $2"
        shift 2
        ;;
    --pngs)
        for ((i = 0; i < $3; i++)); do
            name=$(printf '%s%02d.png' "$2" "$i")
            is_png "$work/out/$name" || fail "no picture $name"
        done
        shift 3
        ;;
    *)
        fail "unknown check $1"
        shift
        ;;
    esac
done

if [ "$failed" -ne 0 ]; then
    echo "--- standard output"
    cat "$work/stdout"
    echo "--- standard error"
    tail -n 40 "$work/stderr"
    exit 1
fi
cat "$work/stdout"
