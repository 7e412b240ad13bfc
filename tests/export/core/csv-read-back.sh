#!/usr/bin/env bash
# Writes the CSV files of the export's small fixtures and has Debian's Python read them back.
#   csv-read-back.sh <tav_export_csv_cells> <read_csv.py> <work folder>
set -euo pipefail
writer=$1 script=$2 work=$3
rm -rf "$work"
mkdir -p "$work/home"
# The writer's store lives in a temporary folder; its settings and data stay out of the user's.
export XDG_CONFIG_HOME="$work/home" XDG_DATA_HOME="$work/home" TAVRINE_DATA_DIR="$work/home"
"$writer" "$work/files"
/usr/bin/python3 "$script" "$work/files"
