#!/usr/bin/env python3
"""The start-up phase table: medians over the runs of each profiling build.

Usage: phase_table.py PHASES_FILE

The file holds one line per run, as bench/PhaseClock.cpp writes them:
  "<who> phases, ms after process creation: <phase> <ms>; <phase> <ms>; ...[ extra]"
For each build it prints every phase with the median time it was reached and the median time it
took (since the phase before), then the time from WinMain to painted and its largest phase.
"""
import collections
import re
import statistics
import sys

LINE = re.compile(r"^#?\s*(.+?) phases, ms after process creation:(.*)$")
PHASE = re.compile(r"^(.*\S)\s+(-?[0-9]+(?:\.[0-9]+)?)$")


def parse(lines):
    """{who: [[(phase, ms), ...] per run]}, in the order the builds first appear."""
    runs = collections.OrderedDict()
    for line in lines:
        match = LINE.match(line.strip())
        if not match:
            continue
        phases = []
        for part in match.group(2).split(";"):
            found = PHASE.match(part.strip())
            if found:
                phases.append((found.group(1), float(found.group(2))))
        if phases:
            runs.setdefault(match.group(1), []).append(phases)
    return runs


def table(who, runs):
    # Only runs with the same phases in the same order are comparable.
    names = [name for name, _ in runs[0]]
    runs = [run for run in runs if [name for name, _ in run] == names]
    reached = [statistics.median(run[i][1] for run in runs) for i in range(len(names))]
    took = [statistics.median(run[i][1] - (run[i - 1][1] if i else 0.0) for run in runs)
            for i in range(len(names))]
    width = max(len(name) for name in names) + 2
    out = [f"{who}, median of {len(runs)} runs (ms)",
           f"  {'phase':<{width}} {'reached':>8} {'took':>8}"]
    for name, at, spent in zip(names, reached, took):
        out.append(f"  {name:<{width}} {at:8.1f} {spent:8.1f}")
    if len(names) > 1:
        own = statistics.median(run[-1][1] - run[0][1] for run in runs)
        largest = max(range(1, len(names)), key=lambda i: took[i])
        out.append(f"  from WinMain to painted: {own:.1f}; largest phase after WinMain: "
                   f"{names[largest]}, {took[largest]:.1f}")
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8", errors="replace") as handle:
        runs = parse(handle)
    if not runs:
        print("no start-up phases were written")
        return 1
    lines = ["start-up phases of the profiling builds, from process creation"]
    for who, who_runs in runs.items():
        lines += [""] + table(who, who_runs)
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
