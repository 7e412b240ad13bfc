#!/usr/bin/env bash
# Tries the onboarding in the program on a real X server (Xvfb at 1512 x 982 with openbox, no
# compositor), as a user meets it. Checked mechanically:
#   - a first start on an empty data folder opens the onboarding window, 880 x 680, centred;
#   - "Continue" leads to the customize page and "Start" closes the window, which writes
#     "onboardingDone": true into settings.json;
#   - the next start on the same folder, and a start on a damaged data.json, open no onboarding;
#   - closing the window through the window manager (Alt+F4) marks it done too;
#   - the dark theme paints the window black; Return leads on from the welcome page;
#   - the pointer over an info button shows its card in a window of its own, leaving hides it.
# Screenshots go to the output folder. Exits 77 (skipped) where Xvfb or a tool is missing.
#
#   tests/onboarding/run-x11.sh <tavrine> <output folder>
set -uo pipefail
program=$1
out=$2
skip=77

for tool in Xvfb xdotool openbox import convert xwininfo xdpyinfo; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "SKIP: $tool is not installed"
        exit $skip
    }
done
mkdir -p "$out"
rm -f "$out"/onboarding-x11-*.png

scratch=$(mktemp -d /tmp/tavrine-onboarding-x11.XXXXXX)
source "$(dirname "$0")/../../scripts/x11-session.sh"
trap 'x11_stop; rm -rf "$scratch"' EXIT

x11_start
case $? in
1) echo "SKIP: no free display"; exit $skip ;;
2) echo "SKIP: Xvfb did not start"; cat "$x11_log"; exit $skip ;;
esac
x11_openbox || { echo "SKIP: openbox did not start"; exit $skip; }

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

title='Getting Started with Tavrine'
shot() { import -window root "$out/onboarding-x11-$1.png"; }
onboarding_window() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1; }
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

app=
home=
start_program() {
    home=$scratch/$1
    mkdir -p "$home/data" "$home/config" "$home/xdg" "$home/runtime"
    chmod 700 "$home/runtime"
    TAVRINE_DATA_DIR=$home/data XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/xdg \
        XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=xcb TAVRINE_LANG=en \
        "$program" >>"$home/log" 2>&1 &
    app=$!
    x11_pids+=("$app")
}
stop_program() {
    x11_end_program "$app" || fail "the program did not end within 30 s of SIGTERM"
}
# The onboarding window, or nothing. A first start on a busy machine can take several seconds,
# so this waits up to thirty.
wait_window() {
    local w end=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$end" ]; do
        w=$(onboarding_window)
        [ -n "$w" ] && { echo "$w"; return; }
        sleep 0.1
    done
}
done_in_settings() { grep -q '"onboardingDone": *true' "$home/data/settings.json" 2>/dev/null; }

# Why no window came: the screen, the program still running or how it ended, and its output.
no_window() {
    shot "$1-missing"
    if kill -0 "$app" 2>/dev/null; then
        fail "$1: no onboarding window (the program is running)"
    else
        wait "$app"
        fail "$1: no onboarding window (the program ended with status $?)"
    fi
    cat "$home/log"
}

# ---- A first start: the window, its two pages, "Start".
start_program first
win=$(wait_window)
if [ -z "$win" ]; then
    no_window first
else
    sleep 1
    shot welcome
    read -r x y w h < <(geometry_of "$win")
    [ "$w" -eq 880 ] && [ "$h" -eq 680 ] || fail "first start: the window is ${w}x$h, not 880x680"
    centre=$((x + w / 2))
    [ $((centre - 756)) -ge -2 ] && [ $((centre - 756)) -le 2 ] ||
        fail "first start: the window is not centred (centre x $centre)"
    # The light paper in the corner, the black forward button in the middle at the bottom.
    [ "$(pixel "$out/onboarding-x11-welcome.png" $((x + 6)) $((y + h - 6)))" = 255,255,255 ] ||
        fail "first start: the window is not white in the light theme"
    xdotool mousemove "$((x + 440))" "$((y + 628))" click 1
    sleep 1
    shot customize
    done_in_settings && fail "first start: marked done before it was closed"
    xdotool mousemove "$((x + 530))" "$((y + 632))" click 1
    sleep 1
    [ -z "$(onboarding_window)" ] || fail "first start: \"Start\" did not close the window"
    done_in_settings || fail "first start: closing did not write onboardingDone"
fi
stop_program

# ---- The same folder again: no onboarding.
start_program first
sleep 4
[ -z "$(onboarding_window)" ] || fail "second start: the onboarding opened again"
stop_program

# ---- A damaged data file: no onboarding (the program tells about the file instead).
mkdir -p "$scratch/damaged/data"
echo '{ this is not json' >"$scratch/damaged/data/data.json"
start_program damaged
sleep 4
shot damaged
[ -z "$(onboarding_window)" ] || fail "damaged data: the onboarding opened"
stop_program

# ---- The dark theme, closed by the window manager.
mkdir -p "$scratch/dark/data"
echo '{"style.theme": "dark"}' >"$scratch/dark/data/settings.json"
start_program dark
win=$(wait_window)
if [ -z "$win" ]; then
    no_window dark
else
    sleep 1
    shot dark
    read -r x y w h < <(geometry_of "$win")
    [ "$(pixel "$out/onboarding-x11-dark.png" $((x + 6)) $((y + h - 6)))" = 0,0,0 ] ||
        fail "dark: the window is not black in the dark theme"
    timeout 15 xdotool windowactivate --sync "$win" key Return || fail "dark: the window was not activated"
    sleep 1
    shot dark-customize
    # The smart input row's info button, from the window's top left corner.
    windows=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
    xdotool mousemove "$((x + 268))" "$((y + 177))"
    sleep 0.8
    shot dark-card
    [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -gt "$windows" ] ||
        fail "dark: no card over the info button"
    xdotool mousemove "$((x + 600))" "$((y + 400))"
    sleep 0.8
    [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -eq "$windows" ] ||
        fail "dark: the card stayed after the pointer left"
    timeout 15 xdotool windowactivate --sync "$win" key alt+F4 || fail "dark: the window was not activated for Alt+F4"
    sleep 1
    [ -z "$(onboarding_window)" ] || fail "dark: Alt+F4 did not close the window"
    done_in_settings || fail "dark: closing by the window manager did not write onboardingDone"
fi
stop_program

echo "screenshots: $out/onboarding-x11-*.png"
[ $failures = 0 ]
