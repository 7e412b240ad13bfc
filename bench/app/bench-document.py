#!/usr/bin/env python3
"""Sets the running timer of a data.json for the benchmarks that drive the real program.

    bench-document.py DATA_JSON stopped|stopwatch|countdown|as-is

stopped ends every open entry now; stopwatch and countdown end them too and put a new entry at
the top that started a minute ago: a plain stopwatch (no emoji, no planned length, no pause), or
a countdown of an hour. as-is leaves the file alone. The file is rewritten in place."""
import datetime as dt
import json
import sys
import uuid

path, timer = sys.argv[1], sys.argv[2]
if timer == "as-is":
    sys.exit(0)
if timer not in ("stopped", "stopwatch", "countdown"):
    sys.exit(f"unknown timer {timer!r}")

with open(path, encoding="utf-8") as f:
    doc = json.load(f)
now = dt.datetime.now(dt.timezone.utc).replace(microsecond=0)
iso = lambda t: t.strftime("%Y-%m-%dT%H:%M:%SZ")
entries = doc.setdefault("entries", [])
for e in entries:
    if "end" not in e:
        e["end"] = iso(now)
        e.pop("pausedAt", None)
if timer != "stopped":
    e = {"id": str(uuid.uuid4()).upper(), "title": "", "note": "", "pausedTotal": 0.0,
         "start": iso(now - dt.timedelta(seconds=60))}
    if timer == "countdown":
        e["planned"] = 3600.0
    entries.insert(0, e)
with open(path, "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False, indent=2, sort_keys=True)
