"""Reads the CSV files that tav_export_csv_cells wrote with Python's csv module, as a spreadsheet
user's script would (";" between cells, UTF-8 with a byte-order mark), and fails unless every file
gives back exactly the cells written beside it in JSON.

    read_csv.py <folder>
"""
import csv
import json
import pathlib
import sys


def main(folder):
    files = sorted(pathlib.Path(folder).glob("*.csv"))
    if len(files) != 4:
        print(f"expected 4 CSV files in {folder}, found {len(files)}")
        return 1
    failed = False
    for path in files:
        raw = path.read_bytes()
        if not raw.startswith(b"\xef\xbb\xbf"):
            print(f"{path.name}: no byte-order mark")
            failed = True
        with open(path, newline="", encoding="utf-8-sig") as f:
            read = list(csv.reader(f, delimiter=";"))
        expected = json.loads(path.with_suffix(".json").read_text(encoding="utf-8"))
        if read != expected:
            failed = True
            print(f"{path.name}: the cells read back differ")
            for i, (a, b) in enumerate(zip(read, expected)):
                if a != b:
                    print(f"  line {i + 1}: read {a!r}\n          expected {b!r}")
            if len(read) != len(expected):
                print(f"  {len(read)} lines read, {len(expected)} expected")
        else:
            print(f"{path.name}: {len(read)} lines, {sum(map(len, read))} cells read back")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
