"""Reads the mirror's calendar file with python3-icalendar, a reader other than the program's,
and compares what it finds with what the program wrote down: the calendar's title and every
event's UID, URL, UTC start and end, summary and description, in file order. Also checks the
form of the file: CRLF line ends and lines of at most 75 octets.

    /usr/bin/python3 read_ics.py <folder holding expected.json>
"""
import datetime
import json
import sys

from icalendar import Calendar


def utc(value):
    if not isinstance(value, datetime.datetime) or value.tzinfo is None:
        raise ValueError("not a UTC date-time: %r" % (value,))
    return value.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def main(folder):
    with open(folder + "/expected.json", encoding="utf-8") as f:
        expected = json.load(f)
    with open(expected["file"], "rb") as f:
        raw = f.read()
    faults = []
    lines = raw.split(b"\r\n")
    if lines[-1] != b"":
        faults.append("the file does not end with CRLF")
    for number, line in enumerate(lines[:-1], 1):
        if b"\n" in line or b"\r" in line:
            faults.append("line %d: a bare line break" % number)
        if len(line) > 75:
            faults.append("line %d: %d octets" % (number, len(line)))

    calendar = Calendar.from_ical(raw)
    if str(calendar.get("VERSION")) != "2.0" or not calendar.get("PRODID"):
        faults.append("no VERSION:2.0 or no PRODID")
    if str(calendar.get("X-WR-CALNAME")) != expected["calendar"]:
        faults.append("calendar name %r" % str(calendar.get("X-WR-CALNAME")))

    found = []
    for event in calendar.walk("VEVENT"):
        description = event.get("DESCRIPTION")
        found.append({
            "uid": str(event.get("UID")),
            "url": str(event.get("URL")),
            "start": utc(event.decoded("DTSTART")),
            "end": utc(event.decoded("DTEND")),
            "summary": str(event.get("SUMMARY")),
            "description": None if description is None else str(description),
        })
    wanted = expected["events"]
    if len(found) != len(wanted):
        faults.append("%d events, expected %d" % (len(found), len(wanted)))
    for index, (got, want) in enumerate(zip(found, wanted)):
        if got != want:
            faults.append("event %d: %r, expected %r" % (index, got, want))
    if len({e["uid"] for e in found}) != len(found):
        faults.append("UIDs repeat")

    for fault in faults[:20]:
        print(fault)
    if faults:
        return 1
    print("%d events read alike" % len(found))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
