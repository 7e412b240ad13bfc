#!/usr/bin/env bash
# Tries the program on a real X server: Xvfb at 1512 x 982 with openbox, once without a
# compositor, once with xcompmgr, and once in tray mode with trayer. The pointer is moved and
# clicked with xdotool; screenshots go to the output folder. Checked mechanically:
#   - the collapsed notch and the open panel are cut to their outline: the pixels in the corners
#     outside it show the desktop, not black;
#   - hovering the notch opens the panel at the top centre; leaving it closes it again;
#   - in tray mode a click on the tray item opens the panel under the item, and a second click
#     closes it.
# Exits 77 (skipped) where Xvfb or one of the tools is missing or the server does not start.
#
#   tests/notch/run-x11.sh <tavrine> <output folder>
set -uo pipefail
program=$1
out=$2
skip=77

for tool in Xvfb xdotool openbox xcompmgr trayer import convert xwininfo xdpyinfo; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "SKIP: $tool is not installed"
        exit $skip
    }
done
mkdir -p "$out"
rm -f "$out"/x11-*.png

scratch=$(mktemp -d /tmp/tavrine-x11.XXXXXX)
pids=()
stop_all() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    pids=()
}
trap 'stop_all; rm -rf "$scratch"' EXIT

# A display number of its own: several runs may share the machine.
display=
for n in $(seq 0 40); do
    d=$((120 + (RANDOM + n) % 400))
    [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] && continue
    display=:$d
    break
done
[ -n "$display" ] || { echo "SKIP: no free display"; exit $skip; }
# White desktop: whatever is not the panel shows as white in the screenshots.
Xvfb "$display" -screen 0 1512x982x24 -wr -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
up=0
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && { up=1; break; }
    sleep 0.1
done
[ $up = 1 ] || { echo "SKIP: Xvfb did not start"; cat "$scratch/xvfb.log"; exit $skip; }

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The colour of one pixel of a screenshot as "r,g,b".
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
# The desktop's colour is read far from the panel (a compositor paints its own).
is_desktop() { [ "$(pixel "$1" "$2" "$3")" = "$(pixel "$1" 20 900)" ]; }
shot() { import -window root "$out/x11-$1.png"; }

# The panel's window: the program's mapped window with that title that is wider than a tray
# icon (the tray item's window has the same title).
panel_window() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Tavrine$' 2>/dev/null); do
        [ "$(xwininfo -id "$w" | awk '/Width:/ {print $2}')" -ge 100 ] && { echo "$w"; return; }
    done
}
# x y w h of a window.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

write_data() {
    local folder=$1 mode=$2
    mkdir -p "$folder"
    local start
    start=$(date -u -d '-95 seconds' +%Y-%m-%dT%H:%M:%SZ)
    cat >"$folder/data.json" <<EOF
{
    "version": 1,
    "draftDuration": 1500,
    "projects": [
        {"color": "blue", "id": "11111111-1111-1111-1111-111111111111",
         "name": "Quarterly planning for ACME Corporation"}
    ],
    "entries": [
        {"id": "22222222-2222-2222-2222-222222222222", "note": "", "pausedTotal": 0,
         "projectID": "11111111-1111-1111-1111-111111111111", "start": "$start",
         "title": "A rather long title of the running entry that does not fit the field"}
    ],
    "pins": [], "notes": [], "tasks": [], "expenses": [],
    "archive": {"entries": [], "expenses": [], "notes": [], "projects": [], "tasks": []}
}
EOF
    printf '{"display.mode": "%s", "onboardingDone": true}\n' "$mode" >"$folder/settings.json"
}

app=
start_program() {
    local name=$1 mode=$2
    local home=$scratch/$name
    write_data "$home/data" "$mode"
    mkdir -p "$home/config" "$home/xdg" "$home/runtime"
    chmod 700 "$home/runtime"
    TAVRINE_DATA_DIR=$home/data XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/xdg \
        XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=xcb TAVRINE_LANG=en \
        "$program" >"$home/log" 2>&1 &
    app=$!
    pids+=($app)
    for _ in $(seq 50); do
        [ -n "$(panel_window)" ] && break
        [ "$mode" = menuBar ] && xwininfo -root -tree | grep -q '"Tavrine": ("tavrine"' && break
        sleep 0.1
    done
}
stop_program() {
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
}

# ---- Notch mode, with and without a compositor.
notch_round() {
    local name=$1
    xdotool mousemove 200 700
    start_program "$name" notch
    sleep 1.5
    local win
    win=$(panel_window)
    if [ -z "$win" ]; then
        fail "$name: no panel window"
        cat "$scratch/$name/log"
        stop_program
        return
    fi
    read -r x y w h < <(geometry_of "$win")
    shot "$name-collapsed"
    # The collapsed notch hangs from the top centre; its lower corners are rounded with a
    # radius of 10 inside a 6-point shoulder, so the window's own corner pixels are desktop.
    [ "$y" -le 0 ] || fail "$name: the notch does not touch the top edge (y $y)"
    local centre=$((x + w / 2))
    [ $((centre - 756)) -ge -2 ] && [ $((centre - 756)) -le 2 ] ||
        fail "$name: the notch is not centred (centre x $centre)"
    is_desktop "$out/x11-$name-collapsed.png" "$((x + 1))" "$((y + h - 2))" ||
        fail "$name: the collapsed notch's lower left corner is not cut"
    is_desktop "$out/x11-$name-collapsed.png" "$((x + w - 2))" "$((y + h - 2))" ||
        fail "$name: the collapsed notch's lower right corner is not cut"

    # Hover opens the panel.
    xdotool mousemove 756 6
    sleep 1.2
    read -r x y w h < <(geometry_of "$win")
    shot "$name-expanded"
    [ "$w" -eq 500 ] || fail "$name: the open panel is $w wide, not 500"
    # The concave top shoulders and the rounded bottom corners of the open outline.
    local png=$out/x11-$name-expanded.png
    is_desktop "$png" "$((x + 1))" "$((y + 40))" || fail "$name: a bar beside the open panel (left)"
    is_desktop "$png" "$((x + w - 2))" "$((y + 40))" ||
        fail "$name: a bar beside the open panel (right)"
    # The light panel's shadow shows beside its body where a compositor blends it in; where the
    # window is cut to the outline nothing shows there.
    if [ "$name" = notch-composited ]; then
        is_desktop "$png" "$((x + 10))" "$((y + 40))" &&
            fail "$name: no shadow beside the open light panel"
    else
        is_desktop "$png" "$((x + 10))" "$((y + 40))" ||
            fail "$name: something drawn beside the open panel"
    fi
    # Leaving closes it again.
    xdotool mousemove 200 700
    sleep 1.5
    read -r x y w h < <(geometry_of "$win")
    [ "$w" -lt 500 ] || fail "$name: the panel did not close after the pointer left"
    stop_program
}

openbox >/dev/null 2>&1 &
wm=$!
pids+=($wm)
sleep 0.5
notch_round notch-plain
xcompmgr >/dev/null 2>&1 &
comp=$!
pids+=($comp)
sleep 0.5
notch_round notch-composited
kill "$comp" 2>/dev/null

# ---- Tray mode.
trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >/dev/null 2>&1 &
pids+=($!)
sleep 1
start_program tray menuBar
sleep 2
shot tray-collapsed
tray=$(xdotool search --onlyvisible --class trayer 2>/dev/null | head -1)
if [ -z "$tray" ]; then
    fail "tray: trayer has no window"
else
    read -r tx ty tw th < <(geometry_of "$tray")
    # The tray holds the program's item only: its middle is the item.
    ix=$((tx + tw / 2))
    iy=$((ty + th / 2))
    xdotool mousemove "$ix" "$iy" click 1
    sleep 1.2
    shot tray-expanded
    win=$(panel_window)
    if [ -z "$win" ]; then
        fail "tray: a click on the item did not open the panel"
        cat "$scratch/tray/log"
    else
        read -r x y w h < <(geometry_of "$win")
        [ "$y" -ge $((ty + th)) ] && [ "$y" -le $((ty + th + 12)) ] ||
            fail "tray: the panel's top ($y) is not just under the item (bottom $((ty + th)))"
        [ "$ix" -ge "$x" ] && [ "$ix" -le $((x + w)) ] ||
            fail "tray: the panel ($x..$((x + w))) is not under the item ($ix)"
        # The pointer jumps from the item to the "Tasks" tab and clicks it at once: the panel switches.
        xdotool mousemove $((x + 98)) $((y + 190)) click 1
        sleep 1
        shot tray-tasks
        grep -q '"notchTab": *"tasks"' "$scratch/tray/data/settings.json" ||
            fail "tray: a click on the Tasks tab did not switch to it"
        xdotool mousemove "$ix" "$iy" click 1
        sleep 1
        [ -z "$(panel_window)" ] || fail "tray: a second click on the item did not close the panel"
    fi
fi
stop_program

echo "screenshots: $out/x11-*.png"
[ $failures = 0 ]
