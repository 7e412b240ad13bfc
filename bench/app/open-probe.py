#!/usr/bin/env python3
"""Clicks and times how long a window takes to show, for bench/app/journal-open.sh.

    open-probe.py <title>      (DISPLAY set; one command on stdin)

Watches the screen's windows from before the click, then on "click" sends a press and release
of button 1 where the pointer is, through the XTEST extension, and answers the milliseconds from
the moment the press left until a window titled <title> is viewable (mapped, and every window
above it mapped: what `xdotool search --onlyvisible --name` finds), or -1 after twenty seconds.
The click and the watch live in this one process, started before the click, so that no
program's start-up (a new xdotool for the click, another for each look) stands between the
clock and what it times: on a loaded machine those start-ups alone take a hundred milliseconds
and more.
"""
import ctypes
import select
import sys
import time

from x11_windows import (CREATE_NOTIFY, IS_VIEWABLE, PROPERTY_CHANGE, STRUCTURE_NOTIFY,
                         SUBSTRUCTURE_NOTIFY, Attributes, Event, open_display, x11)

LIMIT_S = 20

xtst = ctypes.CDLL("libXtst.so.6")
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XQueryTree.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
    ctypes.POINTER(ctypes.c_uint)]
x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p)]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = open_display("open-probe")
title = sys.argv[1]
root = x11.XDefaultRootWindow(display)
names = [x11.XInternAtom(display, n, 0) for n in (b"_NET_WM_NAME", b"WM_NAME")]
watched = set()


def watch(window):
    x11.XSelectInput(display, window, STRUCTURE_NOTIFY | PROPERTY_CHANGE)
    watched.add(window)


def name_of(window):
    for atom in names:
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if x11.XGetWindowProperty(display, window, atom, 0, 1024, 0, 0, ctypes.byref(kind),
                                  ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                                  ctypes.byref(data)) != 0:
            continue
        if not data.value:
            continue
        text = ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
        x11.XFree(data)
        if text:
            return text
    return ""


def shown(window):
    a = Attributes()
    if not x11.XGetWindowAttributes(display, window, ctypes.byref(a)):
        return False
    return a.map_state == IS_VIEWABLE and name_of(window) == title


# The windows there before the click: a window made earlier and shown only now counts too.
x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY)
parent, above = ctypes.c_ulong(), ctypes.c_ulong()
children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
if x11.XQueryTree(display, root, ctypes.byref(above), ctypes.byref(parent), ctypes.byref(children),
                  ctypes.byref(count)):
    for i in range(count.value):
        watch(children[i])
    if count.value:
        x11.XFree(children)
x11.XSync(display, 0)
connection = x11.XConnectionNumber(display)

for line in sys.stdin:
    if line.strip() != "click":
        continue
    # Events from before the click are no answer.
    event = Event()
    while x11.XPending(display):
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type == CREATE_NOTIFY:
            watch(event.head.window)
    t0 = time.monotonic()
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    x11.XSync(display, 0)
    answer = -1
    while time.monotonic() - t0 < LIMIT_S and answer < 0:
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            if event.type == CREATE_NOTIFY:
                watch(event.head.window)
        # Any change of a watched window (a map, its frame's, a new title) is a moment to look.
        if any(shown(w) for w in list(watched)):
            answer = (time.monotonic() - t0) * 1000
            break
        # The questions' replies may have brought events along: those are not on the socket.
        if not x11.XPending(display):
            select.select([connection], [], [], 0.05)
    print(f"{answer:.0f}", flush=True)
