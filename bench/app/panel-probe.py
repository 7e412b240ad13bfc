#!/usr/bin/env python3
"""Starts the program and times its panel's first drawing, for bench/app/load-time.sh.

    panel-probe.py <program>      (DISPLAY set; the program gets this process's environment)

Answers "<ms to the panel drawn> <ms to its end> <its processor ms>": from the moment the program is started until
the pixels of the first window it maps differ from what the screen showed there before the
start (the panel draws itself over what lies beneath it), then, after SIGTERM, until the
program has ended (its final save done). The watch lives in this one process, started before
the program, so that no other program's start stands between the clock and what it times.
Nothing of the store is touched on the way: the time is the start's own, whatever the program
does with the history once the panel is up. -1 for a panel not drawn within twenty seconds.
"""
import ctypes
import resource
import select
import signal
import subprocess
import sys
import time

from x11_windows import MAP_NOTIFY, SUBSTRUCTURE_NOTIFY, Attributes, Event, open_display, x11

LIMIT_S = 20

x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]

Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class Image(ctypes.Structure):
    # The head of an XImage: what the pixels' bytes are read with.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


display = open_display("panel-probe")
root = x11.XDefaultRootWindow(display)


def rows(x, y, width, height):
    """The screen's pixels in the rectangle, a bytes object per row."""
    pointer = x11.XGetImage(display, root, x, y, width, height, ALL_PLANES, Z_PIXMAP)
    if not pointer:
        return None
    image = Image.from_address(pointer)
    step = image.bits_per_pixel // 8
    out = [ctypes.string_at(image.data + r * image.bytes_per_line, width * step)
           for r in range(height)]
    x11.XFree(image.data)
    x11.XFree(pointer)
    return out


screen = Attributes()
x11.XGetWindowAttributes(display, root, ctypes.byref(screen))
before = rows(0, 0, screen.width, screen.height)
x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY)
x11.XSync(display, 0)
connection = x11.XConnectionNumber(display)

t0 = time.monotonic()
program = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
panel = None
drawn = -1
event = Event()
while time.monotonic() - t0 < LIMIT_S and drawn < 0:
    while x11.XPending(display):
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type == MAP_NOTIFY and panel is None:
            a = Attributes()
            if x11.XGetWindowAttributes(display, event.head.window, ctypes.byref(a)):
                x, y = max(a.x, 0), max(a.y, 0)
                width = min(a.width, screen.width - x)
                height = min(a.height, screen.height - y)
                if width > 0 and height > 0:
                    step = len(before[0]) // screen.width
                    panel = (x, y, width, height,
                             [before[y + r][x * step:(x + width) * step] for r in range(height)])
    if panel is not None:
        x, y, width, height, beneath = panel
        now = rows(x, y, width, height)
        if now is not None and now != beneath:
            drawn = (time.monotonic() - t0) * 1000
            break
        time.sleep(0.001)
    elif not x11.XPending(display):
        select.select([connection], [], [], 0.05)

program.send_signal(signal.SIGTERM)
program.wait()
ended = (time.monotonic() - t0) * 1000
used = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{drawn:.0f} {ended:.0f} {(used.ru_utime + used.ru_stime) * 1000:.0f}", flush=True)
