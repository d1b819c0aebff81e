#!/usr/bin/env python3
"""An independent model of the Doppler simulation, and a check of sonicle2-trace against it.

The model is written from the rules of the simulation alone and shares no code with the C++
core.  It reproduces the core's arithmetic exactly: the state holds doubles, but every
expression is evaluated with a 64-bit significand, one operation at a time in the order
written (each +, -, *, / gives the exact result rounded to nearest, ties to even), and a
value is rounded to a 53-bit significand only when it is stored into a double variable.
Round (ties to even) and Trunc (toward zero) take the 64-bit value straight to an integer.
Every number is a fractions.Fraction, so nothing here depends on the host's floating point.

Usage:
  reference_model.py --compare TRACE [--sample N] [--seed S] [--frames-runs N] [--all]
      Run TRACE (the sonicle2-trace binary) for a fixed list of runs, N random ones and a
      sample of its --sweep output, and compare every event with the model.  --all compares
      the whole sweep instead of a sample (slow: tens of minutes).
  reference_model.py --print [--source V] [--receiver V] [--frequency P] [--option M]
                             [--answer yes|no] [--resumes K] [--frames] [--supersonic]
  reference_model.py --print --sweep [--resumes K] [--supersonic]
      Write the model's own trace, in the trace tool's format.  --supersonic runs the mode
      where the velocities reach twice the wave speed (-20..20); --compare checks it too.
"""

import hashlib
import json
import random
import os
import subprocess
import sys
import tempfile
from fractions import Fraction

# ---------------------------------------------------------------------------------------
# Arithmetic


def round_bits(x, p):
    """x rounded to p significant bits, to nearest, ties to even (normal range only)."""
    n, d = x.numerator, x.denominator
    if n == 0:
        return x
    negative = n < 0
    if negative:
        n = -n
    # Choose e so that n / d / 2**e lies in [2**(p-1), 2**p).
    e = n.bit_length() - d.bit_length() - p
    while True:
        if e >= 0:
            den = d << e
            q, r = divmod(n, den)
        else:
            den = d
            q, r = divmod(n << -e, d)
        if q >= 1 << p:
            e += 1
        elif q < 1 << (p - 1):
            e -= 1
        else:
            break
    twice = 2 * r
    if twice > den or (twice == den and q & 1):
        q += 1
    if negative:
        q = -q
    return Fraction(q << e) if e >= 0 else Fraction(q, 1 << -e)


def ext(x):
    """The result of one operation, held with a 64-bit significand."""
    return round_bits(x, 64)


def dbl(x):
    """A value stored into a double variable."""
    return round_bits(x, 53)


def add(a, b):
    return ext(a + b)


def sub(a, b):
    return ext(a - b)


def mul(a, b):
    return ext(a * b)


def div(a, b):
    return ext(a / b)


def iround(x):
    """Round to the nearest integer, a half going to the even neighbour."""
    floor = x.numerator // x.denominator
    rest = x - floor
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and floor & 1):
        return floor + 1
    return floor


def itrunc(x):
    """The integer part, toward zero."""
    q = abs(x.numerator) // x.denominator
    return q if x >= 0 else -q


# ---------------------------------------------------------------------------------------
# The simulation

HALF = Fraction(1, 2)
WAVE_SPEED = Fraction(10)  # a double, 10.0
TRACK_LENGTH = 590
DOT_RADIUS = 5
CHART_FULL = 480
MAX_TICKS = 200_000  # far beyond any run; the model gives up rather than loop for ever

REFUSED_TEXT = ("V source = V receiver and Option = approaching and recedind. "
                "Change velocity or option.")
QUESTION_TEXT = ("V source and V receiver with opposite signs. "
                 "The only option: approaching and receding. Continue ?")


def placement(s, r, option):
    """Start positions (source, receiver) for velocities s and r (Fractions) and an option."""
    L = TRACK_LENGTH
    far = L + 5
    if s > r and r >= 0:
        if option == 0:
            return 5, iround(mul(sub(1, div(r, s)), L)) + 5
        if option == 1:
            return 5, 5
        return 5, iround(mul(mul(L, HALF), sub(1, div(r, s)))) + 5
    if r > s and s >= 0:
        if option == 0:
            return iround(mul(sub(1, div(s, r)), L)) + 5, 5
        if option == 1:
            return 5, 5
        return iround(mul(mul(L, HALF), sub(1, div(s, r)))) + 5, 5
    if s < r and r <= 0:
        if option == 0:
            return far, iround(div(mul(L, r), s)) + 5
        if option == 1:
            return far, far
        return far, iround(mul(mul(L, HALF), add(div(r, s), 1))) + 5
    if r < s and s <= 0:
        if option == 0:
            return iround(div(mul(L, s), r)) + 5, far
        if option == 1:
            return far, far
        return iround(mul(mul(L, HALF), add(div(s, r), 1))) + 5, far
    if s > 0 and r < 0 and abs(r) <= abs(s):
        return 5, iround(mul(mul(L, HALF), add(abs(div(r, s)), 1))) + 5
    if s > 0 and r < 0 and abs(s) < abs(r):
        return iround(mul(mul(L, HALF), sub(1, abs(div(s, r))))) + 5, far
    if s < 0 and r > 0 and abs(s) <= abs(r):
        return iround(mul(mul(L, HALF), add(abs(div(s, r)), 1))) + 5, 5
    if s < 0 and r > 0 and abs(r) < abs(s):
        return far, iround(mul(mul(L, HALF), sub(1, abs(div(r, s))))) + 5
    if s == r and s > 0:
        return iround(mul(L, HALF)) + 5, 5
    if s == r and s < 0:
        return iround(mul(L, HALF)) + 5, far
    if s == 0 and r == 0:
        return 105, 495
    raise AssertionError("no placement for %s, %s" % (s, r))


def as_float(x):
    """A stored double as a Python float (exact: x already is a double)."""
    f = float(x)
    assert Fraction(f) == x
    return f


def off_track(x):
    return x > TRACK_LENGTH + 5 or x < 5


def run(source, receiver, frequency, option, answer_yes=True, resumes=0, frames=False,
        supersonic=False):
    """The events of one run of the trace tool, as a list of dicts in output order.

    supersonic: the trace tool's --supersonic, where the velocities reach 2.0 c.  The arrival
    step then looks at every pulse not yet received, each on its own, so that pulses can arrive
    in any order and several in one tick; and the run reports the pass and each arrival's stream.
    """
    s = Fraction(source)
    r = Fraction(receiver)
    events = []

    if s == r and s != 0 and option == 2:
        events.append({"event": "refused", "message": REFUSED_TEXT})
        return events
    if s * r < 0 and option != 2:
        events.append({"event": "question", "message": QUESTION_TEXT,
                       "answer": "yes" if answer_yes else "no"})
        if not answer_yes:
            return events
        option = 2

    # Start: the run's clock and constants, in this order.
    sim_time = Fraction(0)
    time_step = dbl(div(1, WAVE_SPEED))
    pulse_period = dbl(mul(60 - frequency, time_step))
    received = 0
    m = abs(r) if abs(r) > abs(s) else abs(s)
    chart_scale = iround(mul(HALF, m)) + 4
    start_s, start_r = placement(s, r, option)
    events.append({"event": "start", "option": option, "sourceStartX": start_s,
                   "receiverStartX": start_r, "chartScale": chart_scale,
                   "pulsePeriod": as_float(pulse_period)})

    # Values that depend only on the pulse number; computed once each, as the frame would.
    sv_period = mul(s, pulse_period)  # sourceVelocity * pulsePeriod
    emit_time = {}                    # i -> i * pulsePeriod
    draw_centre = {}                  # i -> waveCenterX
    test_centre = {}                  # n -> centre of the arrival test, a double

    def emitted_at(i):
        if i not in emit_time:
            emit_time[i] = mul(i, pulse_period)
        return emit_time[i]

    def near(n):
        """Whether pulse n's front can lie within a pixel of the receiver: a float estimate
        with a margin far beyond its rounding, so that only pulses that are plainly farther
        are skipped before the exact test."""
        t_f = float(sim_time)
        centre_f = float(sv_period) * n + start_s
        radius_f = (t_f - float(pulse_period) * n) * 10.0
        return abs(centre_f - float(receiver_x_now[0])) - radius_f <= 1.5

    receiver_x_now = [0]
    first_arrival = None
    tick = 0
    remaining = resumes
    # The side the receiver is on: where the two start together, the side it moves off to.
    right_of_source = start_r > start_s if start_r != start_s else r >= s
    passed_at = None          # the tick of the pass, once seen
    last_before_pass = None   # the last pulse emitted in a frame before the pass
    received_set = set()      # the mode's arrival step: the pulses already received
    emitted_before = 0        # emittedCount of the frame before
    while True:
        stopped = False
        # The frame for the current simulation time.
        source_x = start_s + iround(mul(sim_time, s))
        receiver_x = start_r + iround(mul(sim_time, r))
        receiver_x_now[0] = receiver_x
        emitted = itrunc(div(sim_time, pulse_period))
        tick_events = []
        if off_track(source_x):
            tick_events.append({"event": "stopRun", "tick": tick, "by": "source"})
            stopped = True
        if off_track(receiver_x):
            tick_events.append({"event": "stopRun", "tick": tick, "by": "receiver"})
            stopped = True
        if frames:
            marker_row = iround(mul(mul(chart_scale, pulse_period), emitted)) + 2
            waves = [[start_s, iround(mul(WAVE_SPEED, sim_time))]]
            for i in range(1, emitted + 1):
                radius = itrunc(mul(sub(sim_time, emitted_at(i)), WAVE_SPEED))
                if i not in draw_centre:
                    draw_centre[i] = start_s + iround(mul(sv_period, i))
                waves.append([draw_centre[i], radius])
            events.append({"event": "frame", "tick": tick, "simTime": as_float(sim_time),
                           "sourceX": source_x, "receiverX": receiver_x,
                           "emittedCount": emitted, "markerRow": marker_row,
                           "wavefronts": waves})

        def gap_of(n):
            """How far pulse n's front is from the receiver (within one pixel: arrived)."""
            if n not in test_centre:
                test_centre[n] = dbl(add(mul(sv_period, n), start_s))
            centre = test_centre[n]
            radius = dbl(mul(sub(sim_time, emitted_at(n)), WAVE_SPEED))
            return sub(abs(sub(centre, receiver_x)), radius)

        chart_stop = False
        if not supersonic:
            # The arrival step: is pulse n = received at the receiver (within one pixel)?
            n = received
            if gap_of(n) <= 1:
                if n == 0:
                    first_arrival = sim_time
                offset = iround(mul(sub(sim_time, first_arrival), chart_scale))
                tick_events.append({"event": "arrival", "tick": tick, "pulse": n,
                                    "offset": offset})
                if offset > CHART_FULL:
                    chart_stop = True
                received = n + 1
        else:
            # The pass: the first frame that shows the receiver on the other side of the source
            # than at the start (where they stand on one pixel, the side before holds).
            if receiver_x != source_x:
                now_right = receiver_x > source_x
                if now_right != right_of_source and passed_at is None:
                    passed_at = tick
                    last_before_pass = emitted_before
                    tick_events.insert(0, {"event": "pass", "tick": tick})
            # Every pulse not yet received, up to the one emitted in the next tick (whose
            # radius may lie within a pixel of 0), in the order of their numbers.
            arrived = []
            for n in range(emitted + 2):
                if n in received_set or not near(n):
                    continue
                if gap_of(n) <= 1:
                    arrived.append(n)
            if arrived and first_arrival is None:
                first_arrival = sim_time
            for n in arrived:
                received_set.add(n)
                offset = iround(mul(sub(sim_time, first_arrival), chart_scale))
                before = passed_at is None or n <= last_before_pass
                tick_events.append({"event": "arrival", "tick": tick, "pulse": n,
                                    "offset": offset,
                                    "stream": "before" if before else "after"})
                if offset > CHART_FULL:
                    chart_stop = True
            received = len(received_set)
        emitted_before = emitted
        if chart_stop:
            tick_events.append({"event": "stopRun", "tick": tick, "by": "chart"})
            stopped = True
        events.extend(tick_events)

        # The tick ends by advancing the clock, also when the frame ended the run.
        sim_time = dbl(add(sim_time, time_step))

        if stopped:
            events.append({"event": "end", "tick": tick, "simTime": as_float(sim_time),
                           "receivedCount": received, "emittedCount": emitted,
                           "sourceX": source_x, "receiverX": receiver_x})
            if remaining == 0:
                return events
            remaining -= 1
            events.append({"event": "resume"})
        tick += 1
        if tick > MAX_TICKS:
            raise RuntimeError("the model's run never ended")


def velocity_limit(supersonic):
    """The velocity sliders' end, in tenths of the wave speed."""
    return 20 if supersonic else 6


def sweep_order(supersonic=False):
    """The combinations of the sweep, in its order: (source, receiver, frequency, option)."""
    v = velocity_limit(supersonic)
    for option in range(3):
        for frequency in range(20, 41):
            for source in range(-v, v + 1):
                for receiver in range(-v, v + 1):
                    yield source, receiver, frequency, option


# ---------------------------------------------------------------------------------------
# Known values, worked out by hand; the model must give them before it judges anything.


def _arrivals(events):
    return [(e["tick"], e["offset"]) for e in events if e["event"] == "arrival"]


def _frames(events):
    return {e["tick"]: e for e in events if e["event"] == "frame"}


def _end(events):
    return [e for e in events if e["event"] == "end"][-1]


def known_value_failures(run_model=None):
    """Hand-worked values that the model must reproduce; a list of what it got wrong."""
    run_model = run_model or run
    bad = []

    def expect(what, got, want):
        if got != want:
            bad.append("%s: model gives %r, expected %r" % (what, got, want))

    # Start positions, including the two ties and the fixed case.
    for s, r, option, want in [
            (5, 2, 0, (5, 359)), (5, 2, 1, (5, 5)), (5, 2, 2, (5, 182)),
            (2, 5, 0, (359, 5)), (2, 5, 2, (182, 5)),
            (-5, -2, 0, (595, 241)), (-5, -2, 1, (595, 595)), (-5, -2, 2, (595, 418)),
            (-2, -5, 0, (241, 595)), (-2, -5, 2, (418, 595)),
            (5, -2, 2, (5, 418)), (2, -5, 2, (182, 595)), (-2, 5, 2, (418, 5)),
            (-5, 2, 2, (595, 182)), (4, -4, 2, (5, 595)), (-4, 4, 2, (595, 5)),
            (4, 1, 0, (5, 447)), (6, 3, 2, (5, 153)), (6, -3, 2, (5, 447)),
            (3, 3, 0, (300, 5)), (3, 3, 1, (300, 5)), (-3, -3, 0, (300, 595)),
            (0, 0, 2, (105, 495)), (5, 0, 0, (5, 595)), (5, 0, 1, (5, 5)),
            (5, 0, 2, (5, 300)), (0, -4, 0, (5, 595)), (0, -4, 1, (595, 595)),
            (0, -4, 2, (300, 595))]:
        expect("start of %d, %d, option %d" % (s, r, option),
               placement(Fraction(s), Fraction(r), option), want)
    scales = [run(m, 0, 20, 0)[0]["chartScale"] for m in range(7)]
    expect("chart scales for 0..6", scales, [4, 4, 5, 6, 6, 6, 7])
    expect("pulse periods at 20, 21, 22, 23, 40",
           [run(0, 0, f, 2)[0]["pulsePeriod"] for f in (20, 21, 22, 23, 40)],
           [4.0, 3.9000000000000004, 3.8000000000000003, 3.7, 2.0])

    # Both at rest: arrivals every 40 ticks but one, the chart full at the 32nd.
    a = run_model(0, 0, 20, 2)
    want = ([389 + 40 * k for k in range(10)] + [790 + 40 * k for k in range(22)])
    expect("arrival ticks at rest", [t for t, _ in _arrivals(a)], want)
    expect("offsets at rest", [o for _, o in _arrivals(a)], [16 * k for k in range(32)])
    expect("end at rest", (a[-2], _end(a)["tick"], _end(a)["receivedCount"]),
           ({"event": "stopRun", "tick": 1630, "by": "chart"}, 1630, 32))

    # Source 5 approaching a receiver at rest, with every frame.
    b = run_model(5, 0, 20, 0, frames=True)
    fb = _frames(b)
    expect("source x in ticks 0..15", [fb[k]["sourceX"] for k in range(16)],
           [5, 6, 6, 7, 7, 7, 8, 8, 9, 9, 10, 10, 11, 12, 12, 13])
    steps = [k for k in range(1, 800) if fb[k]["emittedCount"] != fb[k - 1]["emittedCount"]]
    expect("ticks where the emitted count steps up", steps[:6] + steps[-2:],
           [40, 81, 121, 161, 200, 240, 720, 761])
    expect("marker row at tick 40", fb[40]["markerRow"], 26)
    expect("wavefronts at ticks 40, 80, 81",
           [fb[40]["wavefronts"], fb[80]["wavefronts"], fb[81]["wavefronts"]],
           [[[5, 40], [25, 0]], [[5, 80], [25, 39]], [[5, 81], [25, 40], [45, 0]]])
    expect("source x at tick 1181", fb[1181]["sourceX"], 595)
    last = fb[1182]
    expect("last frame", (last["sourceX"], len(last["wavefronts"]), last["markerRow"]),
           (596, 30, 698))
    expect("arrival ticks, source 5", [t for t, _ in _arrivals(b)],
           [589 + 20 * k for k in range(9)] + [770 + 20 * k for k in range(21)])
    expect("offsets, source 5", [o for _, o in _arrivals(b)],
           [12 * k for k in range(9)] + [109 + 12 * k for k in range(21)])
    expect("end, source 5", (_end(b)["tick"], _end(b)["receivedCount"]), (1182, 30))

    # Source -5 receding from a receiver at rest.
    c = run_model(-5, 0, 20, 1)
    expect("arrivals, source -5", _arrivals(c), list(zip(
        [0, 60, 120, 180, 239, 299, 359, 419, 479, 539, 599, 659, 719, 780, 840],
        [0, 36, 72, 108, 143, 179, 215, 251, 287, 323, 359, 395, 431, 468, 504])))
    expect("end, source -5", (_end(c)["tick"], _end(c)["receivedCount"]), (840, 15))

    # Source 5 and receiver -3 passing in the middle.
    d = run_model(5, -3, 20, 2)
    expect("start, 5 and -3", (d[0]["sourceStartX"], d[0]["receiverStartX"],
                               d[0]["chartScale"]), (5, 477, 6))
    expect("arrivals, 5 and -3", _arrivals(d), list(zip(
        [362, 378, 393, 409, 424, 439, 455, 470, 485, 501, 516, 532, 547, 562, 578, 610,
         696, 783, 868, 954, 1040, 1125],
        [0, 10, 19, 28, 37, 46, 56, 65, 74, 83, 92, 102, 111, 120, 130, 149, 200, 253,
         304, 355, 407, 458])))
    expect("end, 5 and -3", (_end(d)["tick"], _end(d)["receivedCount"]), (1182, 22))

    # Both leave the track in the same frame.
    e = run_model(6, -6, 30, 2, frames=True)
    fe = _frames(e)
    expect("positions at ticks 983..985",
           [(fe[k]["sourceX"], fe[k]["receiverX"]) for k in (983, 984, 985)],
           [(595, 5), (595, 5), (596, 4)])
    expect("stops at the end, 6 and -6", [x for x in e if x["event"] == "stopRun"],
           [{"event": "stopRun", "tick": 985, "by": "source"},
            {"event": "stopRun", "tick": 985, "by": "receiver"}])

    # After an end at the track, each resume gives exactly one frame.
    f = run_model(5, 0, 20, 0, resumes=2)
    expect("ends after resumes", [x["tick"] for x in f if x["event"] == "end"],
           [1182, 1183, 1184])

    # Beyond the wave speed.  Mach 2 from x = 5 past a still receiver at 300, T = 4: the source
    # passes at t = 14.75 (first shown at tick 148); pulse i, emitted at 4i from 5 + 80i, meets
    # the receiver at t = 29.5 - 4i before the pass and 16 + 2.5 for pulse 4 after it, each seen
    # in the tick it comes within a pixel (0.1 time unit earlier) or, by the last bits, the next.
    def arrivals_and_pass(events):
        return ([(x["tick"], x["pulse"], x["stream"]) for x in events
                 if x["event"] == "arrival"],
                [x["tick"] for x in events if x["event"] == "pass"])

    g = run_model(20, 0, 20, 2, supersonic=True)
    expect("Mach 2: arrivals and the pass", arrivals_and_pass(g),
           ([(175, 3, "before"), (185, 4, "after"), (214, 2, "before"), (254, 1, "before"),
             (294, 0, "before")], [148]))
    # Exactly the wave speed: every pulse emitted before the pass (0..7, the last at t = 28)
    # travels with the source and meets the receiver with it, at t = 29.5: all in one tick.
    h = run_model(10, 0, 20, 2, supersonic=True)
    expect("Mach 1: arrivals and the pass", arrivals_and_pass(h)[0][:9],
           [(294, n, "before") for n in range(8)] + [(344, 8, "after")])
    expect("Mach 1: the pass", arrivals_and_pass(h)[1], [296])
    # A receiver that leaves the source faster than sound hears only pulse 0, emitted where it
    # stood at the start.
    k = run_model(0, 15, 20, 1, supersonic=True)
    expect("receding faster than sound", arrivals_and_pass(k), ([(0, 0, "before")], []))
    # Slower than sound, the mode gives the same arrivals as without it.
    plain = [x for x in run_model(5, -3, 20, 2) if x["event"] == "arrival"]
    fast = [dict(x) for x in run_model(5, -3, 20, 2, supersonic=True)
            if x["event"] == "arrival"]
    for x in fast:
        del x["stream"]
    expect("5 and -3 in the mode", fast, plain)
    return bad


# ---------------------------------------------------------------------------------------
# Comparison with sonicle2-trace

# Runs that are always compared: the hand-worked examples and the edge cases of the start.
FIXED_RUNS = [
    # (source, receiver, frequency, option, answer_yes, resumes, frames)
    (0, 0, 20, 2, True, 0, True),
    (5, 0, 20, 0, True, 0, True),
    (-5, 0, 20, 1, True, 0, False),
    (5, -3, 20, 2, True, 0, True),
    (6, -6, 30, 2, True, 0, True),
    (3, 3, 20, 2, True, 0, False),
    (3, 3, 20, 0, True, 1, False),
    (-3, -3, 20, 1, True, 0, False),
    (0, 0, 20, 0, True, 2, False),
    (0, -4, 20, 1, True, 0, False),
    (5, 2, 20, 0, True, 0, False),
    (-2, -5, 20, 2, True, 0, False),
    (4, 1, 20, 0, True, 0, False),
    (6, 3, 20, 2, True, 0, False),
    (6, -3, 20, 0, True, 0, False),
    (4, -4, 21, 1, True, 0, False),
    (-4, 4, 40, 0, False, 0, False),
    (-6, 6, 40, 2, True, 3, False),
    (5, 0, 20, 0, True, 2, False),
    # The only two combinations where the arrival test's centre, stored as a double rather
    # than kept with a 64-bit significand, moves an arrival (by one and by two ticks).
    (-6, 0, 36, 1, True, 0, False),
    (5, 6, 21, 2, True, 0, False),
    # Arrivals where the gap is exactly one pixel (the test is gap <= 1), and where the
    # radius must be stored as a double before the gap is taken.
    (-4, -5, 20, 0, True, 0, False),
    (2, 1, 20, 0, True, 0, False),
]

# Runs of the mode beyond the wave speed that are always compared: the edges of its arrivals.
FIXED_SUPERSONIC_RUNS = [
    # (source, receiver, frequency, option, answer_yes, resumes, frames, supersonic)
    (20, 0, 20, 2, True, 0, True, True),    # Mach 2 past a still receiver: reversed order
    (15, 0, 30, 2, True, 0, False, True),   # Mach 1.5
    (12, 0, 40, 2, True, 1, False, True),   # Mach 1.2
    (10, 0, 20, 2, True, 0, True, True),    # exactly the wave speed: the pulses pile up
    (-10, 0, 33, 2, True, 0, False, True),
    (20, 0, 20, 0, True, 0, False, True),   # approaching only: it ends at the pass
    (0, 15, 20, 1, True, 0, False, True),   # a receiver receding faster than sound
    (-20, -15, 25, 1, True, 0, False, True),
    (20, -20, 20, 2, True, 0, True, True),  # both faster than sound, toward each other
    (20, 15, 20, 2, True, 0, False, True),  # both faster, the source overtaking
    (15, 20, 20, 2, True, 0, False, True),  # both faster, the receiver overtaking
    (10, -10, 40, 2, True, 2, False, True),
    (20, 10, 22, 0, True, 0, False, True),
    (5, -3, 20, 2, True, 0, False, True),   # slower than sound in the mode
    (0, 0, 20, 2, True, 0, False, True),
    (20, 20, 20, 2, True, 0, False, True),  # refused, as slower
    (20, -10, 20, 0, False, 0, False, True),
]

FLOAT_KEYS = {"simTime", "pulsePeriod"}


class Mismatch(Exception):
    pass


def trace_args(source, receiver, frequency, option, answer_yes, resumes, frames,
               supersonic=False):
    args = ["--source", str(source), "--receiver", str(receiver),
            "--frequency", str(frequency), "--option", str(option),
            "--answer", "yes" if answer_yes else "no", "--resumes", str(resumes)]
    if frames:
        args.append("--frames")
    if supersonic:
        args.append("--supersonic")
    return args


def normalise(value, key=None):
    """A parsed JSON value in a form where == also compares types and key order."""
    if isinstance(value, dict):
        return ("object", tuple((k, normalise(v, k)) for k, v in value.items()))
    if isinstance(value, list):
        return ("array", tuple(normalise(v) for v in value))
    if key in FLOAT_KEYS:
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            return ("not a number", value)
        return ("float", float(value))
    if isinstance(value, bool):
        return ("bool", value)
    if isinstance(value, int):
        return ("int", value)
    if isinstance(value, float):
        return ("float where an integer belongs", value)
    return (type(value).__name__, value)


def first_difference(got, want):
    """Index of the first event that differs between two lists, or None."""
    for i in range(max(len(got), len(want))):
        if i >= len(got) or i >= len(want):
            return i
        if normalise(got[i]) != normalise(want[i]):
            return i
    return None


def describe(events, i):
    return json.dumps(events[i]) if i < len(events) else "(no more events)"


def parse_lines(text, what):
    events = []
    for number, line in enumerate(text.splitlines(), 1):
        try:
            events.append(json.loads(line))
        except ValueError as error:
            raise Mismatch("%s: line %d is not JSON (%s): %s" % (what, number, error, line))
    return events


def run_trace(trace, args):
    # A tool that runs under an emulator (qemu, node) is given longer.
    limit = int(os.environ.get("SONICLE2_TRACE_TIMEOUT", "120"))
    done = subprocess.run([trace] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, timeout=limit)
    if done.returncode != 0 or done.stderr:
        raise Mismatch("%s %s: exit status %d, stderr %r" % (
            trace, " ".join(args), done.returncode, done.stderr.strip()))
    return done.stdout


def compare_events(label, got, want):
    i = first_difference(got, want)
    if i is not None:
        raise Mismatch("%s: event %d differs\n  sonicle2-trace: %s\n  model:          %s"
                       % (label, i, describe(got, i), describe(want, i)))


class ModelCache:
    """The model's events per run, kept between checks of different builds of the trace tool.

    The model is the slow half of a check, and its answer depends on nothing but its own
    source and the run's settings, so the file is named by a hash of this script: any edit
    starts a new one.  The trace tool itself still runs every time.  Without a usable folder
    (SONICLE2_REFERENCE_CACHE, else $XDG_CACHE_HOME or ~/.cache) the model simply runs.
    """

    def __init__(self):
        folder = os.environ.get("SONICLE2_REFERENCE_CACHE") or os.path.join(
            os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"),
            "sonicle2-reference-model")
        with open(os.path.abspath(__file__), "rb") as source:
            digest = hashlib.sha256(source.read()).hexdigest()[:16]
        self.path = os.path.join(folder, "model-%s.json" % digest)
        self.runs = {}
        self.added = False
        try:
            with open(self.path, encoding="utf-8") as cached:
                self.runs = json.load(cached)
        except (OSError, ValueError):
            self.runs = {}

    def run(self, source, receiver, frequency, option, answer_yes=True, resumes=0,
            frames=False, supersonic=False):
        combo = (source, receiver, frequency, option, answer_yes, resumes, frames, supersonic)
        key = json.dumps(combo)
        if key not in self.runs:
            self.runs[key] = run(*combo)
            self.added = True
        return self.runs[key]

    def save(self):
        if not self.added:
            return
        try:
            os.makedirs(os.path.dirname(self.path), exist_ok=True)
            fd, temporary = tempfile.mkstemp(dir=os.path.dirname(self.path), suffix=".part")
            with os.fdopen(fd, "w", encoding="utf-8") as out:
                json.dump(self.runs, out)
            os.replace(temporary, self.path)
        except OSError as error:
            print("reference model: cache not written (%s)" % error)


def compare_run(trace, combo, model):
    args = trace_args(*combo)
    label = "sonicle2-trace " + " ".join(args)
    got = parse_lines(run_trace(trace, args), label)
    want = model.run(*combo)
    compare_events(label, got, want)
    return len(want)


def compare_sweep(trace, indices, resumes, model, supersonic=False):
    """Compare the sweep lines at the given positions (all when indices is None)."""
    args = ["--sweep"] + (["--resumes", str(resumes)] if resumes else [])
    if supersonic:
        args.append("--supersonic")
    label = "sonicle2-trace " + " ".join(args)
    lines = parse_lines(run_trace(trace, args), label)
    order = list(sweep_order(supersonic))
    if len(lines) != len(order):
        raise Mismatch("%s: %d lines, the model has %d" % (label, len(lines), len(order)))
    count = 0
    keys = ["source", "receiver", "frequency", "option", "events"]
    for position, (line, (s, r, f, m)) in enumerate(zip(lines, order)):
        head = {"source": s, "receiver": r, "frequency": f, "option": m}
        where = "%s, line %d (source %d, receiver %d, frequency %d, option %d)" % (
            label, position + 1, s, r, f, m)
        if not isinstance(line, dict) or list(line) != keys or \
                normalise({k: line[k] for k in keys[:4]}) != normalise(head):
            raise Mismatch("%s: expected %s with events, got %s"
                           % (where, json.dumps(head), json.dumps(line)[:300]))
        if indices is not None and position not in indices:
            continue
        want = model.run(s, r, f, m, True, resumes, False, supersonic)
        compare_events(where, line["events"], want)
        count += len(want)
    return count


USAGE = ("usage: reference_model.py --compare TRACE [--sample N] [--seed S] [--frames-runs N]"
         " [--all]\n"
         "       reference_model.py --print [--source V] [--receiver V] [--frequency P]"
         " [--option M] [--answer yes|no] [--resumes K] [--frames] [--supersonic]\n"
         "       reference_model.py --print --sweep [--resumes K] [--supersonic]")


class BadFlags(Exception):
    pass


def parse_int(flag, text, low, high):
    try:
        value = int(text, 10)
    except ValueError:
        raise BadFlags("%s needs an integer, got %r" % (flag, text))
    if not low <= value <= high:
        raise BadFlags("%s must be between %d and %d, got %d" % (flag, low, high, value))
    return value


def parse_flags(argv):
    if not argv:
        raise BadFlags("nothing to do: give --compare TRACE or --print")
    if argv[0] in ("-h", "--help"):
        return {"mode": "help"}
    mode = argv[0]
    if mode == "--compare":
        if len(argv) < 2:
            raise BadFlags("--compare needs the path of sonicle2-trace")
        opts = {"mode": "compare", "trace": argv[1], "sample": 100, "seed": 20240601,
                "frames_runs": 2, "all": False}
        rest = argv[2:]
        numeric = {"--sample": ("sample", 0, 100000), "--seed": ("seed", 0, 2**63),
                   "--frames-runs": ("frames_runs", 0, 1000)}
        flags = {"--all": "all"}
    elif mode == "--print":
        opts = {"mode": "print", "source": 0, "receiver": 0, "frequency": 20, "option": 2,
                "answer": True, "resumes": 0, "frames": False, "sweep": False,
                "supersonic": False}
        rest = argv[1:]
        v = velocity_limit("--supersonic" in rest)
        numeric = {"--source": ("source", -v, v), "--receiver": ("receiver", -v, v),
                   "--frequency": ("frequency", 20, 40), "--option": ("option", 0, 2),
                   "--resumes": ("resumes", 0, 1000)}
        flags = {"--frames": "frames", "--sweep": "sweep", "--supersonic": "supersonic"}
    else:
        raise BadFlags("unknown mode %r: give --compare TRACE or --print" % mode)
    seen = set()
    i = 0
    while i < len(rest):
        flag = rest[i]
        if flag in seen:
            raise BadFlags("%s given twice" % flag)
        seen.add(flag)
        if flag in flags:
            opts[flags[flag]] = True
            i += 1
        elif flag in numeric or (mode == "--print" and flag == "--answer"):
            if i + 1 >= len(rest):
                raise BadFlags("%s needs a value" % flag)
            if flag == "--answer":
                if rest[i + 1] not in ("yes", "no"):
                    raise BadFlags("--answer must be yes or no, got %r" % rest[i + 1])
                opts["answer"] = rest[i + 1] == "yes"
            else:
                key, low, high = numeric[flag]
                opts[key] = parse_int(flag, rest[i + 1], low, high)
            i += 2
        else:
            raise BadFlags("unknown flag %r" % flag)
    if opts.get("sweep") and seen - {"--sweep", "--resumes", "--supersonic"}:
        raise BadFlags("--sweep takes no other flag than --resumes and --supersonic")
    return opts


def write_json(event):
    """One event as the trace tool writes it: integral floats without '.0'."""
    def fix(value):
        if isinstance(value, float) and value.is_integer():
            return int(value)
        if isinstance(value, dict):
            return {k: fix(v) for k, v in value.items()}
        if isinstance(value, list):
            return [fix(v) for v in value]
        return value
    return json.dumps(fix(event), separators=(",", ":"))


def compare(opts):
    trace = opts["trace"]
    model = ModelCache()
    bad = known_value_failures(model.run)
    if bad:
        print("reference model: the model itself gives wrong hand-worked values:")
        for line in bad:
            print("  " + line)
        return 1

    rng = random.Random(opts["seed"])
    combos = list(FIXED_RUNS)
    randoms = []
    for _ in range(opts["sample"]):
        randoms.append((rng.randint(-6, 6), rng.randint(-6, 6), rng.randint(20, 40),
                        rng.randint(0, 2), rng.random() < 0.5, rng.randint(0, 2), False))
    # Opposite signs with option 0 or 1 ask the question; make sure some random runs do.
    for _ in range(max(1, opts["sample"] // 10)):
        s = rng.choice([-1, 1]) * rng.randint(1, 6)
        r = (-1 if s > 0 else 1) * rng.randint(1, 6)
        randoms.append((s, r, rng.randint(20, 40),
                        rng.randint(0, 1), rng.random() < 0.5, rng.randint(0, 2), False))
    for index in rng.sample(range(len(randoms)), min(opts["frames_runs"], len(randoms))):
        randoms[index] = randoms[index][:6] + (True,)
    combos += randoms

    runs = events = 0
    try:
        for combo in combos:
            events += compare_run(trace, combo, model)
            runs += 1
        if opts["all"]:
            for resumes in (0, 1):
                events += compare_sweep(trace, None, resumes, model)
                runs += 10647
        else:
            total = sum(1 for _ in sweep_order())
            picked = set(rng.sample(range(total), max(1, opts["sample"] // 2)))
            events += compare_sweep(trace, picked, rng.randint(0, 2), model)
            runs += len(picked)
        # The mode beyond the wave speed, on its own random numbers so that the sample above
        # stays what it always was.
        fast = random.Random(opts["seed"] + 1)
        fast_combos = list(FIXED_SUPERSONIC_RUNS)
        for _ in range(opts["sample"]):
            fast_combos.append((fast.randint(-20, 20), fast.randint(-20, 20),
                                fast.randint(20, 40), fast.randint(0, 2), fast.random() < 0.5,
                                fast.randint(0, 2), False, True))
        for index in fast.sample(range(len(FIXED_SUPERSONIC_RUNS), len(fast_combos)),
                                 min(opts["frames_runs"],
                                     len(fast_combos) - len(FIXED_SUPERSONIC_RUNS))):
            fast_combos[index] = fast_combos[index][:6] + (True, True)
        for combo in fast_combos:
            events += compare_run(trace, combo, model)
            runs += 1
        if opts["all"]:
            for resumes in (0, 1):
                events += compare_sweep(trace, None, resumes, model, True)
                runs += sum(1 for _ in sweep_order(True))
        else:
            total = sum(1 for _ in sweep_order(True))
            picked = set(fast.sample(range(total), max(1, opts["sample"] // 2)))
            events += compare_sweep(trace, picked, fast.randint(0, 2), model, True)
            runs += len(picked)
    except Mismatch as error:
        print("reference model: MISMATCH")
        print(error)
        return 1
    except (OSError, subprocess.SubprocessError) as error:
        print("reference model: cannot run %s: %s" % (trace, error))
        return 1
    finally:
        model.save()
    print("reference model: %d runs, %d events, all equal" % (runs, events))
    return 0


def main(argv):
    try:
        opts = parse_flags(argv)
    except BadFlags as error:
        sys.stderr.write("reference_model.py: %s\n" % error)
        return 2
    if opts["mode"] == "help":
        print(USAGE)
        return 0
    if opts["mode"] == "print" and opts["sweep"]:
        for s, r, f, m in sweep_order(opts["supersonic"]):
            print(write_json({"source": s, "receiver": r, "frequency": f, "option": m,
                              "events": run(s, r, f, m, True, opts["resumes"], False,
                                            opts["supersonic"])}))
        return 0
    if opts["mode"] == "print":
        for event in run(opts["source"], opts["receiver"], opts["frequency"], opts["option"],
                         opts["answer"], opts["resumes"], opts["frames"], opts["supersonic"]):
            print(write_json(event))
        return 0
    return compare(opts)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
