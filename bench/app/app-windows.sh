# shellcheck shell=bash
# What the benchmarks that drive the real program share beside the X server: finding the panel's
# window, a window's place on the screen, and the median of a column of numbers. Sourced.

# The panel's window: the program's mapped window named Tavrine that is wider than a tray icon.
panel_window() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Tavrine$' 2>/dev/null); do
        [ "$(xwininfo -id "$w" | awk '/Width:/ {print $2}')" -ge 100 ] && { echo "$w"; return; }
    done
}

# "x y width height" of a window on the screen.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# The median of the numbers on standard input, one a line; nothing for none.
median() {
    sort -n | awk '{a[NR]=$1} END {if (NR) print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'
}
