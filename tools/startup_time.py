#!/usr/bin/env python3
"""Start-up time of sonicle2 against a yardstick window of the same size, in a real X server.

usage: startup_time.py [--runs N] PROGRAM YARDSTICK
Runs each program N times (alternating, default 15) with DISPLAY set and times, from the start of
the process, two moments of its first top-level window:
  mapped   the window is mapped (made visible) on the screen;
  painted  the window's whole area has been drawn, the moment a person sees it with its contents
           (the X server's damage reports cover the window).
Prints the medians and their ratios. Needs libX11 and libXdamage (through ctypes) and a running X
server such as Xvfb.
"""
import argparse
import ctypes
import ctypes.util
import statistics
import subprocess
import sys
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DAMAGE_REPORT_BOUNDING_BOX = 2
DAMAGE_NOTIFY = 0  # offset from the extension's first event number


class MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]


class Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class DamageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong),
                ("damage", ctypes.c_ulong), ("level", ctypes.c_int), ("more", ctypes.c_int),
                ("timestamp", ctypes.c_ulong), ("area", Rectangle), ("geometry", Rectangle)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map", MapEvent), ("damage", DamageEvent),
                ("pad", ctypes.c_long * 24)]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("pad", ctypes.c_char * 256)]


def load(name, fallback):
    return ctypes.cdll.LoadLibrary(ctypes.util.find_library(name) or fallback)


class Screen:
    """An X display watched for new top-level windows and for drawing anywhere on the screen."""

    def __init__(self):
        self.x11 = load("X11", "libX11.so.6")
        self.xdamage = load("Xdamage", "libXdamage.so.1")
        x11, xdamage = self.x11, self.xdamage
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                             ctypes.POINTER(WindowAttributes)]
        xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                  ctypes.POINTER(ctypes.c_int)]
        xdamage.XDamageCreate.restype = ctypes.c_ulong
        xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        xdamage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                            ctypes.c_ulong]
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display (is DISPLAY set?)")
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not xdamage.XDamageQueryExtension(self.display, ctypes.byref(event_base),
                                             ctypes.byref(error_base)):
            raise RuntimeError("the X server has no DAMAGE extension")
        self.damage_notify = event_base.value + DAMAGE_NOTIFY
        root = x11.XDefaultRootWindow(self.display)
        x11.XSelectInput(self.display, root, SUBSTRUCTURE_NOTIFY_MASK)
        self.damage = xdamage.XDamageCreate(self.display, root, DAMAGE_REPORT_BOUNDING_BOX)
        x11.XSync(self.display, 0)

    def forget(self):
        """Drops pending events and the damage so far."""
        self.x11.XSync(self.display, 0)
        self.xdamage.XDamageSubtract(self.display, self.damage, 0, 0)
        self.x11.XSync(self.display, 0)
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, ctypes.byref(Event()))

    def time_first_window(self, program, timeout=20.0):
        """Seconds from the start of program to its first window mapped, then painted all over."""
        self.forget()
        start = time.monotonic()
        process = subprocess.Popen([program], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        mapped = painted = None
        window = None
        try:
            event = Event()
            while painted is None:
                if time.monotonic() - start > timeout:
                    raise RuntimeError(f"{program} showed no painted window in {timeout} s")
                if not self.x11.XPending(self.display):
                    if mapped is None and process.poll() is not None:
                        raise RuntimeError(f"{program} exited without showing a window")
                    time.sleep(0.0002)
                    continue
                self.x11.XNextEvent(self.display, ctypes.byref(event))
                now = time.monotonic() - start
                if (event.type == MAP_NOTIFY and mapped is None
                        and not event.map.override_redirect):
                    mapped = now
                    attributes = WindowAttributes()
                    self.x11.XGetWindowAttributes(self.display, event.map.window,
                                                  ctypes.byref(attributes))
                    window = (attributes.x, attributes.y, attributes.width, attributes.height)
                elif event.type == self.damage_notify and window is not None:
                    area = event.damage.area
                    x, y, width, height = window
                    if (area.x <= x and area.y <= y and area.x + area.width >= x + width
                            and area.y + area.height >= y + height):
                        painted = now
            return mapped, painted
        finally:
            process.kill()
            process.wait()
            time.sleep(0.05)  # lets the server take the window down before the next run


class Parser(argparse.ArgumentParser):
    def error(self, message):
        print(f"startup_time.py: {message}", file=sys.stderr)
        sys.exit(2)


def main():
    parser = Parser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("program")
    parser.add_argument("yardstick")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    try:
        screen = Screen()
    except (OSError, RuntimeError) as error:
        print(f"startup_time.py: {error}", file=sys.stderr)
        return 2
    times = {args.program: [], args.yardstick: []}
    try:
        for _ in range(args.runs):
            for program in (args.yardstick, args.program):
                times[program].append(screen.time_first_window(program))
    except (OSError, RuntimeError) as error:
        print(f"startup_time.py: {error}", file=sys.stderr)
        return 1
    medians = {program: [statistics.median(t[i] for t in runs) for i in (0, 1)]
               for program, runs in times.items()}
    width = max(len(p) for p in times)
    print(f"{'medians of ' + str(args.runs) + ' runs':{width}}  {'mapped':>8}  {'painted':>8}")
    for program, (mapped, painted) in medians.items():
        print(f"{program:{width}}  {mapped * 1000:6.1f} ms  {painted * 1000:6.1f} ms")
    ratios = [medians[args.program][i] / medians[args.yardstick][i] for i in (0, 1)]
    print(f"{'ratio':{width}}  {ratios[0]:9.2f}  {ratios[1]:9.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
