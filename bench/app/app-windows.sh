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

# bench_document <document> <folder> <stopped|stopwatch|countdown|as-is>: writes the measured
# data.json into the folder. <document> is one of
#   - the project's ten-year writer (tav_write_ten_year of a build with TAVRINE_BENCH=ON): its
#     document, whose open entry starts a minute from now;
#   - a data.json, copied, e.g. the shared ten-year document written by a generator kept outside
#     the repository (`python3 gen_ten_years.py OUT` writes OUT/data.json);
#   - such a generator (a .py file), run into a scratch folder first.
# The timer is then set as asked (see bench-document.py); as-is keeps the document's own.
bench_document() {
    local source=$1 folder=$2 timer=$3
    mkdir -p "$folder"
    case $source in
    *.json) cp "$source" "$folder/data.json" ;;
    *.py)
        local made
        made=$(mktemp -d /tmp/tavrine-doc.XXXXXX)
        python3 "$source" "$made" >/dev/null
        cp "$made/data.json" "$folder/data.json"
        rm -rf "$made"
        ;;
    *) "$source" "$folder" >/dev/null ;;
    esac
    python3 "$(dirname "${BASH_SOURCE[0]}")/bench-document.py" "$folder/data.json" "$timer"
}
