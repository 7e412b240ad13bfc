#!/usr/bin/env python3
"""Sends input to the X server and times the program's answer, for bench/app/journal-steps.sh.

    steps-probe.py <pid> <window>      (DISPLAY set; commands on stdin, one a line)

Input goes through the XTEST extension from this one process, so the moment an input leaves is
known to the microsecond (a new xdotool for each input would add its own start-up, tens to
hundreds of milliseconds on a loaded machine, before the input even exists). Commands:

    do <action>                       send the input, answer "ok"
    ignore <x> <y> <w> <h>            drawing inside this part of the window is not counted
                                      (an animated control that goes on after the change)
    step <name> <before|after> <action>
        the program's idle rate over a second, then the input, then its processor time sampled
        every 5 ms until it settles (200 ms in which no sample shows 0.5 ms of work). Answers
        "<name> <settled ms> <cpu ms> <drawn ms> <worst frame ms> <worst frame cpu ms> <trace>":
        - settled counts from just before the input, or with "after" from its last event (a
          drag);
        - cpu is the processor time of all the program's threads up to the settling, less the
          idle rate over that span;
        - drawn is when the window's last drawing of the step reached the X server (DAMAGE
          events on the window; a text caret's blink and the ignored part do not count), from
          the same start, or -1 when nothing was drawn;
        - worst frame is, for a drag, the longest wait from a move to the first drawing after
          it, else -1; worst frame cpu the most processor time the program used between two
          moves (the first move's interval aside: it holds the button's press), else -1;
        - the trace lists "ms:µs" (ms after the input, µs of work in that sample) for every
          sample with work, "d<ms>@<x>,<y>,<w>x<h>" for every drawing, and for a drag
          "m<ms>:µs" for every move with the work done in the interval before it.

Actions: key <keysym>[+<keysym>…] (pressed together, released in reverse: ctrl+f), click
<button> [<x> <y>], move <x> <y>, drag <x> <y0> <y1> <moves> <ms> (button 1 down at y0,
<moves> moves <ms> apart to y1, up).
"""
import ctypes
import os
import select
import sys
import time

QUIET_S = 0.2
BUSY_NS = 500_000
SAMPLE_S = 0.005
LIMIT_S = 30

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
xdamage = ctypes.CDLL("libXdamage.so.1")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [
    ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]

x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
xdamage.XDamageQueryExtension.argtypes = [
    ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
xdamage.XDamageCreate.restype = ctypes.c_ulong
xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]


class DamageNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong),
                ("damage", ctypes.c_ulong), ("level", ctypes.c_int), ("more", ctypes.c_int),
                ("timestamp", ctypes.c_ulong), ("x", ctypes.c_short), ("y", ctypes.c_short),
                ("w", ctypes.c_ushort), ("h", ctypes.c_ushort)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("damage", DamageNotify), ("pad", ctypes.c_long * 24)]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("steps-probe: cannot open the display")
pid = int(sys.argv[1])
window = int(sys.argv[2], 0)
damage_base, _error_base = ctypes.c_int(), ctypes.c_int()
if not xdamage.XDamageQueryExtension(display, ctypes.byref(damage_base), ctypes.byref(_error_base)):
    sys.exit("steps-probe: the X server has no DAMAGE extension")
xdamage.XDamageCreate(display, window, 0)  # XDamageReportRawRectangles: every drawing
connection = x11.XConnectionNumber(display)
ignored = []
drawings = []  # monotonic times of the drawings counted since the list was last emptied
places = []  # where each was: @x,y,wxh
MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}


def keycode(name):
    sym = x11.XStringToKeysym(MODIFIERS.get(name, name).encode())
    code = x11.XKeysymToKeycode(display, sym)
    if not code:
        sys.exit(f"steps-probe: no key for {name}")
    return code


def sync():
    x11.XSync(display, 0)


def read_events():
    event = Event()
    while x11.XPending(display):
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type != damage_base.value:  # XDamageNotify
            continue
        d = event.damage
        if d.w <= 8:  # a text caret
            continue
        if any(x <= d.x and y <= d.y and d.x + d.w <= x + w and d.y + d.h <= y + h
               for x, y, w, h in ignored):
            continue
        drawings.append(time.monotonic())
        places.append(f"@{d.x},{d.y},{d.w}x{d.h}")


def wait(seconds):
    """Sleeps, noting the drawings as they come."""
    end = time.monotonic() + seconds
    while True:
        # Events Xlib has already read (while waiting for a reply) leave nothing on the socket
        # for select to see: take them first.
        read_events()
        left = end - time.monotonic()
        if left <= 0:
            break
        select.select([connection], [], [], left)


def act(words):
    """Sends an action's input; returns when its last event has reached the server."""
    kind, args = words[0], words[1:]
    if kind == "key":
        codes = [keycode(k) for k in args[0].split("+")]
        for c in codes:
            xtst.XTestFakeKeyEvent(display, c, 1, 0)
        for c in reversed(codes):
            xtst.XTestFakeKeyEvent(display, c, 0, 0)
    elif kind == "move":
        xtst.XTestFakeMotionEvent(display, -1, int(args[0]), int(args[1]), 0)
    elif kind == "click":
        if len(args) == 3:
            xtst.XTestFakeMotionEvent(display, -1, int(args[1]), int(args[2]), 0)
        xtst.XTestFakeButtonEvent(display, int(args[0]), 1, 0)
        xtst.XTestFakeButtonEvent(display, int(args[0]), 0, 0)
    elif kind == "drag":
        x, y0, y1, moves, ms = (int(a) for a in args)
        xtst.XTestFakeMotionEvent(display, -1, x, y0, 0)
        xtst.XTestFakeButtonEvent(display, 1, 1, 0)
        sync()
        c = cpu()
        for i in range(1, moves + 1):
            wait(ms / 1000)
            # From one move to the next, the wait for the server's answer included.
            move_work.append(cpu() - c)
            c = total
            move_times.append(time.monotonic())
            xtst.XTestFakeMotionEvent(display, -1, x, y0 + (y1 - y0) * i // moves, 0)
            sync()
        xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    else:
        sys.exit(f"steps-probe: unknown action {kind}")
    sync()


move_times = []
move_work = []  # the program's processor time between one move and the next, ns
seen = {}
total = 0


def cpu():
    """Nanoseconds all the program's threads have run; a thread that ends keeps its share."""
    global total
    base = f"/proc/{pid}/task"
    for t in os.listdir(base):
        try:
            with open(f"{base}/{t}/schedstat") as f:
                v = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            continue
        total += v - seen.get(t, 0)
        seen[t] = v
    return total


def worst_frame(end):
    """The longest wait from a move to the first drawing after it (to the end of the step when
    none came)."""
    return max(next((d for d in drawings if d >= m), end) - m for m in move_times)


def step(name, start, words):
    i0 = cpu()
    wait(1)
    idle_per_s = cpu() - i0
    c0 = cpu()
    drawings.clear()
    places.clear()
    move_times.clear()
    move_work.clear()
    t0 = time.monotonic()
    act(words)
    t1 = time.monotonic() if start == "after" else t0
    active_t, active_c, prev = t1, c0, c0
    # What happened while the input went out (a drag's moves, with the work between them).
    trace = [f"m{round((m - t0) * 1000)}:{w // 1000}" for m, w in zip(move_times, move_work)]
    trace += [f"d{round((d - t0) * 1000)}{p}" for d, p in zip(drawings, places)]
    trace.sort(key=lambda e: int(e[1:].split(":")[0].split("@")[0]))
    while True:
        seen_drawings = len(drawings)
        wait(SAMPLE_S)
        c = cpu()
        now = time.monotonic()
        if c != prev:
            trace.append(f"{round((now - t0) * 1000)}:{(c - prev) // 1000}")
        trace.extend(f"d{round((d - t0) * 1000)}{p}"
                     for d, p in zip(drawings[seen_drawings:], places[seen_drawings:]))
        if c - prev >= BUSY_NS:
            active_t, active_c = now, c
        prev = c
        if now - active_t >= QUIET_S or now - t0 > LIMIT_S:
            break
    settled_ms = round((active_t - t1) * 1000)
    cpu_ms = max(0.0, (active_c - c0 - idle_per_s * (active_t - t0)) / 1e6)
    shown = [d for d in drawings if d <= active_t + 0.05]
    drawn_ms = max(0, round((shown[-1] - t1) * 1000)) if shown else -1
    frame_ms = round(worst_frame(active_t) * 1000, 1) if move_times else -1
    # The first interval holds the button's press too.
    frame_cpu_ms = round(max(move_work[1:]) / 1e6, 1) if len(move_work) > 1 else -1
    return f"{name} {settled_ms} {cpu_ms:.1f} {drawn_ms} {frame_ms} {frame_cpu_ms} {' '.join(trace)}"


for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "do":
        act(words[1:])
        print("ok", flush=True)
    elif words[0] == "ignore":
        ignored.append(tuple(int(w) for w in words[1:5]))
        print("ok", flush=True)
    elif words[0] == "step":
        print(step(words[1], words[2], words[3:]), flush=True)
