#!/usr/bin/env bash
# Measures what a user waits for in the real program's journal on the ten-year document: starts
# it under Xvfb with openbox, opens the journal through the notch panel's "Открыть окно" (as
# journal-open.sh does), then works in it as a user would:
#   - key:      each letter of "review" typed into the entries page's search field (Ctrl+F);
#   - clear:    Escape in the field, back to every entry;
#   - calendar: a click on the toolbar's "Календарь", and list: a click on "Список" again;
#   - wheel:    one notch of the mouse wheel over the list (a frame of scrolling), ten of them;
#   - drag:     the scroll bar's thumb dragged from the top of the list to its end in 60 moves,
#               16 ms apart (a second's drag through ten years);
#   - notes:    a click on the sidebar's "Заметки" (2,000 notes), tasks: on "Задачи" (5,000
#               tasks);
#   - board:    the tasks page's "Канбан" chosen from its list (3,333 open and 1,667 done cards);
#               bwheel: one notch of the wheel over the board, five of them; priority, project
#               and due: the other boards chosen in turn; board2: "Канбан" again;
#   - journal:  a click on "Журнал" again, and saved: on "Задачи" once more, which opens on the
#               board, the layout saved; five more wheel notches over it (bwheel).
# For each step, counted from just before the input leaves (for the drag: after its last move):
#   - drawn: when the window's last drawing of the step reached the X server (its DAMAGE events;
#     a text caret's blink and the toolbar's "Список | Календарь" control, whose pill slides on
#     for a third of a second after the page has changed, do not count);
#   - settled: when the program stops using the processor (all its threads sampled every 5 ms;
#     settled after 200 ms in which no sample shows 0.5 ms of work: its idle wake-ups are
#     0.1-0.3 ms), the same rule as journal-open.sh's ticks, finer;
#   - cpu: the processor time of all its threads until it settled, less what it spends idle
#     (measured for a second before each step); for the drag, per move;
#   - the drag's worst frame: the longest wait from a move of the pointer to the window's next
#     drawing, and the most processor time the program used between two moves.
# The input, the sampling and the DAMAGE events come from one helper process, steps-probe.py
# (XTEST through libXtst), so that no program's start-up stands between the clock and the
# input. With TAV_STEPS_TRACE set, each step also prints when the program worked after the input
# and how much, and every drawing (see steps-probe.py).
#
# On a loaded machine the program waits for a processor too: drawn and settled grow with the
# load, cpu much less.
#
# Each run starts the program afresh. Prints one line per step per run, with the load, then
# the median of each step over the runs against its goal.
#
#   bench/app/journal-steps.sh <tavrine> <document> [runs] [screenshot folder]
#
# With TAV_STEPS=tasks only the steps of the tasks page and its boards run (the journal's list,
# calendar and notes are left out). TAVRINE_X11_DISPLAY names the display to use (see
# scripts/x11-session.sh).
#
# <document> is the project's ten-year writer (tav_write_ten_year), a data.json or a generator
# of one (see bench_document in app-windows.sh).
#
# The document's timer is stopped, so that nothing but the step keeps the program busy
# (a running timer costs it a redraw a second). Nothing of the user's is touched: data and
# settings live in a scratch folder.
set -euo pipefail
program=$1
document=$2
runs=${3:-5}
shots=${4:-}

scratch=$(mktemp -d /tmp/tavrine-steps.XXXXXX)
app=
source "$(dirname "$0")/../../scripts/x11-session.sh"
source "$(dirname "$0")/app-windows.sh"
trap 'x11_stop; rm -rf "$scratch"' EXIT

x11_start || { echo "no X server" >&2; exit 1; }
x11_openbox || { echo "openbox did not start" >&2; exit 1; }
sleep 1
[ -n "$shots" ] && mkdir -p "$shots"

mkdir -p "$scratch/data" "$scratch/config" "$scratch/xdg" "$scratch/runtime"
chmod 700 "$scratch/runtime"
bench_document "$document" "$scratch/data" stopped
cp "$scratch/data/data.json" "$scratch/ten-years.json"
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/xdg XDG_RUNTIME_DIR=$scratch/runtime
export QT_QPA_PLATFORM=xcb TAVRINE_LANG=ru

load() { cut -d' ' -f1 /proc/loadavg; }

# The probe sends the input and times the answer (see steps-probe.py); one per run.
probe_script=$(dirname "$0")/steps-probe.py
results=$scratch/results
ask() {
    echo "$*" >&"${probe[1]}"
    read -r answer <&"${probe[0]}"
}
send() { ask "do" "$@"; }
# step <name> <before|after> <action…>: one line of the run, one line of results.
step() {
    ask step "$@"
    local name settled cpu drawn frame frame_cpu trace extra=
    read -r name settled cpu drawn frame frame_cpu trace <<<"$answer"
    [ "$frame" = -1 ] || extra="  worst frame $frame ms, its cpu at most $frame_cpu ms"
    printf 'run %d  %-8s  drawn %5s ms  settled %5d ms  cpu %7s ms%s  (load %s)\n' "$run" "$name" \
        "$drawn" "$settled" "$cpu" "$extra" "$(load)"
    [ -z "${TAV_STEPS_TRACE:-}" ] || echo "    after the input, ms:µs of work, d<ms> drawn: $trace"
    echo "$name $settled $cpu $drawn $frame $frame_cpu" >>"$results"
}
shot() { [ -z "$shots" ] || import -window root "$shots/steps-run$run-$1.png"; }

for run in $(seq "$runs"); do
    rm -rf "$scratch/data"
    mkdir -p "$scratch/data"
    cp "$scratch/ten-years.json" "$scratch/data/data.json"
    # Due dates on: the boards include the one by due day.
    printf '{"display.mode": "notch", "onboardingDone": true, "journal.mode": "Список", %s}\n' \
        '"extra.dueDates": true' >"$scratch/data/settings.json"
    TAVRINE_DATA_DIR=$scratch/data "$program" >"$scratch/log" 2>&1 &
    app=$!
    x11_pids+=("$app")
    sleep 8
    # Hover the notch: the panel opens; its header holds "Открыть окно" at its right end.
    xdotool mousemove 756 8
    sleep 1.5
    panel=$(panel_window)
    [ -n "$panel" ] || { echo "no panel window" >&2; exit 1; }
    read -r px py pw _ < <(geometry_of "$panel")
    xdotool mousemove $((px + pw - 68)) $((py + 11))
    sleep 1
    xdotool click 1
    journal=
    for _ in $(seq 100); do
        journal=$(xdotool search --onlyvisible --name 'Журнал' 2>/dev/null | head -1) || true
        [ -n "$journal" ] && break
        sleep 0.2
    done
    [ -n "$journal" ] || { echo "no journal window" >&2; exit 1; }
    sleep 3
    # Positions inside the journal at its first size (940 x 662 inside the frame).
    read -r jx jy _ _ < <(geometry_of "$journal")
    coproc probe { python3 "$probe_script" "$app" "$journal"; }
    x11_pids+=("$probe_PID")
    # The pointer rests on the page's title, away from the list's rows and their hover.
    send move $((jx + 300)) $((jy + 20))
    if [ "${TAV_STEPS:-all}" != tasks ]; then
        send key ctrl+f
        sleep 1
        for letter in r e v i e w; do
            step key before key "$letter"
        done
        shot search
        step clear before key Escape

        # The segments' pill slides on for a third of a second after the switch.
        ask ignore 640 28 180 42
        send move $((jx + 761)) $((jy + 54))
        sleep 0.5
        step calendar before click 1
        shot calendar
        send move $((jx + 682)) $((jy + 54))
        sleep 0.5
        step list before click 1

        # Scrolling: wheel notches at the top, the thumb dragged to the end in a second (60
        # moves 16 ms apart), wheel notches there.
        send move $((jx + 500)) $((jy + 400))
        sleep 0.5
        for _ in 1 2 3 4 5; do step wheel before click 5; done
        step drag after drag $((jx + 933)) $((jy + 152)) $((jy + 650)) 60 16
        shot scrolled
        send move $((jx + 500)) $((jy + 400))
        sleep 0.5
        for _ in 1 2 3 4 5; do step wheel before click 4; done

        send move $((jx + 52)) $((jy + 97))
        sleep 0.5
        step notes before click 1
        shot notes
    fi
    send move $((jx + 49)) $((jy + 67))
    sleep 0.5
    step tasks before click 1
    shot tasks

    # The boards: the layout switch's segments sit 32 apart from "Список" on, in the page's
    # header; its pill slides on after a choice, as the entries page's does.
    ask ignore 640 28 300 42
    segment() { send move $((jx + 779 + 32 * $1)) $((jy + 54)); }
    segment 1
    sleep 0.5
    step board before click 1
    shot board
    # Over the middle column's cards: the card under the pointer is worked on as the board
    # moves under it.
    send move $((jx + 560)) $((jy + 400))
    sleep 0.5
    for _ in 1 2 3 4 5; do step bwheel before click 5; done
    segment 2
    sleep 0.5
    step priority before click 1
    segment 3
    sleep 0.5
    step project before click 1
    segment 4
    sleep 0.5
    step due before click 1
    shot due
    segment 1
    sleep 0.5
    step board2 before click 1

    send move $((jx + 50)) $((jy + 37))
    sleep 0.5
    step journal before click 1
    send move $((jx + 49)) $((jy + 67))
    sleep 0.5
    step saved before click 1
    shot saved
    send move $((jx + 560)) $((jy + 400))
    sleep 0.5
    for _ in 1 2 3 4 5; do step bwheel before click 5; done

    eval "exec ${probe[1]}>&-"
    wait "$probe_PID" 2>/dev/null || true
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    sleep 1
done

echo
echo "medians over $runs runs (keystrokes and wheel notches: all of every run), the worst in"
echo "brackets; drag: drawn and settled after the last move, cpu per move, its worst frame the"
echo "longest wait from a move to the next drawing; load now $(cut -d' ' -f1-3 /proc/loadavg):"
goal() {
    case $1 in
    key) echo "30" ;; clear) echo "50" ;; calendar | list) echo "100" ;;
    wheel | drag | bwheel) echo "16" ;;
    *) echo "150" ;;
    esac
}
column() { awk -v n="$1" -v c="$2" '$1 == n {print $c}' "$results"; }
names="key clear calendar list wheel drag notes"
[ "${TAV_STEPS:-all}" = tasks ] && names=
for name in $names tasks board bwheel priority project due board2 journal saved; do
    drawn=$(column "$name" 4 | median)
    drawn_worst=$(column "$name" 4 | sort -n | tail -1)
    settled=$(column "$name" 2 | median)
    settled_worst=$(column "$name" 2 | sort -n | tail -1)
    cpu=$(column "$name" 3 | median)
    extra=
    if [ "$name" = drag ]; then
        cpu=$(awk -v c="$cpu" 'BEGIN { printf "%.1f", c / 60 }')
        extra="  worst frame $(column drag 5 | median) ms ($(column drag 5 | sort -n | tail -1)),"
        extra+=" cpu $(column drag 6 | median) ms ($(column drag 6 | sort -n | tail -1))"
    fi
    printf '%-8s  drawn %5s ms (%5s)  settled %5s ms (%5s)  cpu %6s ms%s  goal %s ms\n' "$name" \
        "$drawn" "$drawn_worst" "$settled" "$settled_worst" "$cpu" "$extra" "$(goal "$name")"
done
