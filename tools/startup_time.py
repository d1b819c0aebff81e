#!/usr/bin/env python3
"""Start-up time of sonicle2 against a minimal Qt window of the same size, in a real X server.

usage: startup_time.py [--runs N] PROGRAM YARDSTICK
Runs each program N times (alternating, default 9) with DISPLAY set, times from the start of the
process to the moment its first top-level window is mapped (shown), and prints the medians and
their ratio. Needs libX11 (through ctypes) and a running X server such as Xvfb.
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


class MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map", MapEvent), ("pad", ctypes.c_long * 24)]


def load_x11():
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    return x11


def time_to_first_window(x11, display, program, timeout=20.0):
    while x11.XPending(display):  # forget older events
        x11.XNextEvent(display, ctypes.byref(Event()))
    start = time.monotonic()
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        event = Event()
        while time.monotonic() - start < timeout:
            if not x11.XPending(display):
                time.sleep(0.0002)
                continue
            x11.XNextEvent(display, ctypes.byref(event))
            if event.type == MAP_NOTIFY and not event.map.override_redirect:
                return time.monotonic() - start
        raise RuntimeError(f"{program} showed no window in {timeout} s")
    finally:
        process.kill()
        process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("program")
    parser.add_argument("yardstick")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    x11 = load_x11()
    display = x11.XOpenDisplay(None)
    if not display:
        print("startup_time.py: cannot open the X display (is DISPLAY set?)", file=sys.stderr)
        return 2
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x11.XFlush(display)
    times = {args.program: [], args.yardstick: []}
    for _ in range(args.runs):
        for program in (args.yardstick, args.program):
            times[program].append(time_to_first_window(x11, display, program))
    program = statistics.median(times[args.program])
    yardstick = statistics.median(times[args.yardstick])
    print(f"{args.program}: median {program * 1000:.1f} ms over {args.runs} runs")
    print(f"{args.yardstick}: median {yardstick * 1000:.1f} ms over {args.runs} runs")
    print(f"ratio: {program / yardstick:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
