#!/usr/bin/env python3
"""Runs the same benchmarks of several benchmark builds by turns, in one sitting, and prints
each one's best and median CPU time and the ratios of every build to the first.

  tools/bench_side_by_side.py [--turns N] [--filter REGEX] NAME=BUILD_DIR NAME=BUILD_DIR ...

BUILD_DIR is a folder configured with the bench preset (or one inheriting it), holding
bench/sonicle2_bench. Each turn runs every build once, three repetitions each.
"""
import argparse
import csv
import io
import statistics
import subprocess
import sys


def run(build_dir, pattern):
    out = subprocess.run(
        [build_dir + "/bench/sonicle2_bench", "--benchmark_filter=" + pattern,
         "--benchmark_min_time=0.2", "--benchmark_repetitions=3", "--benchmark_format=csv"],
        capture_output=True, text=True, check=True).stdout
    rows = csv.DictReader(io.StringIO(out[out.index("name,"):]))
    return [(r["name"], float(r["cpu_time"])) for r in rows
            if not r["name"].endswith(("_mean", "_median", "_stddev", "_cv"))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--turns", type=int, default=5)
    parser.add_argument("--filter", default="^(frame/90|tick/core|sweep)$")
    parser.add_argument("builds", nargs="+", metavar="NAME=BUILD_DIR")
    args = parser.parse_args()
    builds = []
    for b in args.builds:
        name, sep, path = b.partition("=")
        if not sep or not name or not path:
            print(f"bench_side_by_side.py: '{b}' is not NAME=BUILD_DIR", file=sys.stderr)
            sys.exit(2)
        builds.append((name, path))
    times = {}  # (build, benchmark) -> [cpu times]
    order = []
    for _ in range(args.turns):
        for name, path in builds:
            for bench, t in run(path, args.filter):
                if bench not in order:
                    order.append(bench)
                times.setdefault((name, bench), []).append(t)
    first = builds[0][0]
    for bench in order:
        print(bench)
        for name, _ in builds:
            v = times.get((name, bench), [])
            if not v:
                continue
            line = f"  {name:12} best {min(v):12.1f}  median {statistics.median(v):12.1f}"
            if name != first and times.get((first, bench)):
                base = times[(first, bench)]
                line += (f"  x {min(v) / min(base):.2f} (best)"
                         f"  x {statistics.median(v) / statistics.median(base):.2f} (median)")
            print(line)


main()
