#!/usr/bin/env bash
# Tries the program on a real X server: Xvfb at 1512 x 982 with openbox, once without a
# compositor, once with xcompmgr, and once in tray mode with trayer. The pointer is moved and
# clicked with xdotool; screenshots go to the output folder. Checked mechanically:
#   - the collapsed notch and the open panel are cut to their outline: the pixels in the corners
#     outside it show the desktop, not black;
#   - hovering the notch opens the panel at the top centre; leaving it closes it again;
#   - in tray mode a click on the tray item opens the panel under the item, and a second click
#     closes it; with the tray at the bottom of the screen the panel opens above the item, inside
#     the screen; when the tray goes away the notch shows, and goes again with a new tray;
#   - the journal follows a change of theme at once, both ways: the sidebar and the page turn
#     dark and light again (screenshots of each step); the keyboard works in a freshly opened
#     journal, and a pop-up opened from the entry editor is cut to its outline.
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
source "$(dirname "$0")/../../scripts/x11-session.sh"
trap 'x11_stop; rm -rf "$scratch"' EXIT

# White desktop: whatever is not the panel shows as white in the screenshots.
x11_start -wr
case $? in
1) echo "SKIP: no free display"; exit $skip ;;
2) echo "SKIP: Xvfb did not start"; cat "$x11_log"; exit $skip ;;
esac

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
# Runs a check until it holds, at most `limit` seconds: on a busy machine the program and the
# window manager answer late, and a check that holds sooner goes on at once.
holds_within() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}
# The width of a window, or 0 when it is gone.
width_of() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {print $2}' || echo 0; }
panel_is_open() { [ "$(width_of "$1")" = 500 ]; }
panel_is_closed() { [ "$(width_of "$1")" -lt 500 ]; }
has_panel() { [ -n "$(panel_window)" ]; }
no_panel() { [ -z "$(panel_window)" ]; }
# x y w h of a window.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

write_data() {
    local folder=$1 mode=$2 theme=${3:-}
    mkdir -p "$folder"
    local start
    start=$(date -u -d '-95 seconds' +%Y-%m-%dT%H:%M:%SZ)
    # The journal rounds add finished entries of the day before, with a comment.
    local finished=
    if [ -n "$theme" ]; then
        finished=$(printf ',\n        {"id": "%s", "note": "first draft, reviewed", "pausedTotal": 0, "projectID": "11111111-1111-1111-1111-111111111111", "start": "%s", "end": "%s", "title": "Write the quarterly report"}' \
            33333333-3333-3333-3333-333333333333 "$(date -u -d '-26 hours' +%Y-%m-%dT%H:%M:%SZ)" \
            "$(date -u -d '-25 hours' +%Y-%m-%dT%H:%M:%SZ)")
    fi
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
         "title": "A rather long title of the running entry that does not fit the field"}$finished
    ],
    "pins": [], "notes": [], "tasks": [], "expenses": [],
    "archive": {"entries": [], "expenses": [], "notes": [], "projects": [], "tasks": []}
}
EOF
    if [ -n "$theme" ]; then
        printf '{"display.mode": "%s", "onboardingDone": true, "style.theme": "%s"}\n' "$mode" \
            "$theme" >"$folder/settings.json"
    else
        printf '{"display.mode": "%s", "onboardingDone": true}\n' "$mode" >"$folder/settings.json"
    fi
}

app=
start_program() {
    local name=$1 mode=$2 theme=${3:-}
    local home=$scratch/$name
    write_data "$home/data" "$mode" "$theme"
    mkdir -p "$home/config" "$home/xdg" "$home/runtime"
    chmod 700 "$home/runtime"
    TAVRINE_DATA_DIR=$home/data XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/xdg \
        XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=xcb TAVRINE_LANG=en \
        "$program" >"$home/log" 2>&1 &
    app=$!
    x11_pids+=($app)
    for _ in $(seq 300); do
        [ -n "$(panel_window)" ] && break
        [ "$mode" != notch ] && xwininfo -root -tree | grep -q '"Tavrine": ("tavrine"' && break
        sleep 0.1
    done
}
stop_program() {
    x11_end_program "$app" || fail "the program did not end within 30 s of SIGTERM"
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

    # Hover opens the panel; the picture waits for the spring to settle.
    xdotool mousemove 756 6
    holds_within 15 panel_is_open "$win"
    sleep 1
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
    holds_within 15 panel_is_closed "$win" ||
        fail "$name: the panel did not close after the pointer left"
    stop_program
}

x11_openbox || { echo "SKIP: openbox did not start"; exit $skip; }
notch_round notch-plain
xcompmgr >/dev/null 2>&1 &
comp=$!
x11_pids+=($comp)
sleep 0.5
notch_round notch-composited
kill "$comp" 2>/dev/null

# ---- Tray mode, the tray at the top and at the bottom of the screen.
tray_pid=
start_tray() {
    trayer --edge "$1" --align right --widthtype request --height 24 --SetDockType true \
        >/dev/null 2>&1 &
    tray_pid=$!
    x11_pids+=($tray_pid)
    sleep 1
}
stop_tray() {
    kill "$tray_pid" 2>/dev/null
    wait "$tray_pid" 2>/dev/null
    sleep 0.5
}
# The tray's window: x y w h.
tray_geometry() {
    local tray
    tray=$(xdotool search --onlyvisible --class trayer 2>/dev/null | head -1)
    [ -n "$tray" ] && geometry_of "$tray"
}

start_tray top
start_program tray menuBar
sleep 2
shot tray-collapsed
if ! read -r tx ty tw th < <(tray_geometry); then
    fail "tray: trayer has no window"
else
    # The tray holds the program's item only: its middle is the item.
    ix=$((tx + tw / 2))
    iy=$((ty + th / 2))
    xdotool mousemove "$ix" "$iy" click 1
    holds_within 15 has_panel
    sleep 1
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
        holds_within 15 grep -q '"notchTab": *"tasks"' "$scratch/tray/data/settings.json" ||
            fail "tray: a click on the Tasks tab did not switch to it"
        sleep 1
        shot tray-tasks
        xdotool mousemove "$ix" "$iy" click 1
        holds_within 15 no_panel || fail "tray: a second click on the item did not close the panel"
    fi
fi
stop_program

# The tray at the bottom edge: the panel opens above the item, inside the screen.
stop_tray
start_tray bottom
start_program tray-bottom menuBar
sleep 2
if ! read -r tx ty tw th < <(tray_geometry); then
    fail "bottom tray: trayer has no window"
else
    ix=$((tx + tw / 2))
    iy=$((ty + th / 2))
    xdotool mousemove "$ix" "$iy" click 1
    holds_within 15 has_panel
    sleep 1
    shot tray-bottom-expanded
    win=$(panel_window)
    if [ -z "$win" ]; then
        fail "bottom tray: a click on the item did not open the panel"
        cat "$scratch/tray-bottom/log"
    else
        read -r x y w h < <(geometry_of "$win")
        [ "$y" -ge 0 ] && [ $((y + h)) -le "$ty" ] && [ $((y + h)) -ge $((ty - 12)) ] ||
            fail "bottom tray: the panel ($y..$((y + h))) does not stand just above the item (top $ty)"
        [ "$ix" -ge "$x" ] && [ "$ix" -le $((x + w)) ] && [ $((x + w)) -le 1512 ] ||
            fail "bottom tray: the panel ($x..$((x + w))) is not over the item ($ix)"
        # Its drawing stands on its bottom edge, next to the item: the light panel's grey edge
        # line runs along the bottom of the window, not along its top.
        png=$out/x11-tray-bottom-expanded.png
        edge=$(pixel "$png" $((x + w / 2)) $((y + h - 1)))
        [ "$edge" != "255,255,255" ] ||
            fail "bottom tray: nothing drawn along the panel's bottom edge"
        xdotool mousemove "$ix" "$iy" click 1
        holds_within 15 no_panel ||
            fail "bottom tray: a second click on the item did not close the panel"
    fi
fi
stop_program
stop_tray

# ---- A tray that goes away while the program runs in "auto": the notch stands in for the item
# within a few seconds, and the item returns with a new tray.
start_tray top
start_program tray-gone auto
sleep 2
no_panel || fail "tray gone: the panel shows beside a running tray"
stop_tray
holds_within 15 has_panel || fail "tray gone: no notch after the tray went away"
shot tray-gone
win=$(panel_window)
if [ -n "$win" ]; then
    read -r x y w h < <(geometry_of "$win")
    [ "$y" -eq 0 ] && [ "$w" -lt 500 ] ||
        fail "tray gone: the notch ($x $y $w $h) is not the closed notch at the top"
fi
start_tray top
holds_within 15 no_panel || fail "tray gone: the notch stayed when a tray came back"
stop_program
stop_tray

# ---- The journal: the keyboard when it opens, a pop-up's outline, and a live change of theme.
# Positions inside the window are those of the journal at its first size (940 x 640).
journal_window() {
    local w
    for w in $(xdotool search --onlyvisible --name '^(Journal|Settings)$' 2>/dev/null); do
        echo "$w"
        return
    done
}
has_journal() { [ -n "$(journal_window)" ]; }
# Lightness 0..255 of a pixel of a screenshot.
lightness() {
    convert "$1" -format "%[fx:int(255*(max(p{$2,$3}.r,max(p{$2,$3}.g,p{$2,$3}.b))+min(p{$2,$3}.r,min(p{$2,$3}.g,p{$2,$3}.b)))/2)]" info:
}
# Fails unless the sidebar and the page are in the scheme: the grounds of both, and the
# page's title, which must stand out from its ground.
expect_scheme() {
    local png=$1 scheme=$2 name=$3
    local side page
    side=$(lightness "$png" $((jx + 100)) $((jy + 600)))
    page=$(lightness "$png" $((jx + 600)) $((jy + 560)))
    if [ "$scheme" = dark ]; then
        [ "$side" -lt 100 ] && [ "$page" -lt 100 ] ||
            fail "$name: not dark (sidebar $side, page $page)"
    else
        [ "$side" -gt 160 ] && [ "$page" -gt 160 ] ||
            fail "$name: not light (sidebar $side, page $page)"
    fi
    # The page title's strokes: the lightest (dark) or darkest (light) pixel of its line.
    local extreme=minima ink
    [ "$scheme" = dark ] && extreme=maxima
    ink=$(convert "$png" -crop 110x26+$((jx + 230))+$((jy + 32)) +repage -colorspace Gray \
        -format "%[fx:int(255*$extreme)]" info: 2>/dev/null || echo "$page")
    [ $((ink > page ? ink - page : page - ink)) -ge 120 ] ||
        fail "$name: the page's title does not stand out (ink $ink on $page)"
}
go() { xdotool mousemove $((jx + $1)) $((jy + $2)); xdotool click 1; sleep "${3:-1}"; }
# Settings, its advanced tab scrolled to the end, and a click on a theme button.
pick_theme() {
    xdotool key ctrl+comma
    sleep 1
    go 622 90
    xdotool mousemove $((jx + 564)) $((jy + 419)) click --repeat 30 5
    sleep 0.8
    go "$1" 358 1.5
}

start_tray top
start_program journal menuBar light
sleep 2
if ! read -r tx ty tw th < <(tray_geometry); then
    fail "journal: trayer has no window"
else
    # The journal from the item's menu, by keys alone.
    xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) click 3
    sleep 1
    xdotool key Down Return
    holds_within 15 has_journal
    sleep 1
    jwin=$(journal_window)
    if [ -z "$jwin" ]; then
        fail "journal: the item's menu did not open it"
        cat "$scratch/journal/log"
    else
        read -r jx jy jw jh < <(geometry_of "$jwin")
        shot journal-light
        expect_scheme "$out/x11-journal-light.png" light "journal, light"
        # Never clicked into: Down selects the entry, Return opens it, Tab reaches the
        # project line and Space opens its picker.
        xdotool key Down Return
        sleep 1
        xdotool key Tab space
        sleep 1
        shot journal-editor-picker
        pop=
        while read -r wid; do
            read -r px py pw ph < <(geometry_of "$wid")
            [ "$pw" -gt 100 ] && [ "$pw" -lt 400 ] && [ "$ph" -gt 40 ] && [ "$ph" -lt 300 ] &&
                pop="$px $py $pw $ph"
        done < <(xdotool search --onlyvisible --class tavrine 2>/dev/null)
        if [ -z "$pop" ]; then
            fail "journal: Return, Tab and Space did not open the project picker"
        else
            read -r px py pw ph <<<"$pop"
            png=$out/x11-journal-editor-picker.png
            # No black where the bubble's rounded corners are cut.
            for corner in "$((px + 1)) $((py + 9))" "$((px + pw - 2)) $((py + 9))" \
                "$((px + 1)) $((py + ph - 2))" "$((px + pw - 2)) $((py + ph - 2))"; do
                read -r cx cy <<<"$corner"
                [ "$(lightness "$png" "$cx" "$cy")" -gt 60 ] ||
                    fail "journal: the picker's corner at $cx,$cy is black"
            done
        fi
        xdotool key Escape
        sleep 0.5
        xdotool key Escape
        sleep 0.5

        # Dark while the journal is open: the sidebar and the settings page at once, then the
        # entries page.
        pick_theme 851
        shot settings-dark
        expect_scheme "$out/x11-settings-dark.png" dark "settings, dark"
        go 44 37 1.5
        shot journal-dark
        expect_scheme "$out/x11-journal-dark.png" dark "journal, dark"
        # Yesterday's entry, opened by a double click.
        xdotool mousemove $((jx + 375)) $((jy + 267)) click --repeat 2 --delay 80 1
        sleep 1
        shot journal-editor-dark
        xdotool key Escape
        sleep 0.5
        # And back to light.
        pick_theme 813
        shot settings-light
        expect_scheme "$out/x11-settings-light.png" light "settings, light again"
        go 44 37 1.5
        shot journal-light-again
        expect_scheme "$out/x11-journal-light-again.png" light "journal, light again"
    fi
fi
stop_program
stop_tray

echo "screenshots: $out/x11-*.png"
[ $failures = 0 ]
