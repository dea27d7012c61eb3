#!/usr/bin/env python3
"""Turns the benchmark suite's JSON output into one picture of time per
element against n, log-log: a panel for each pass with one line per input
shape (the same colour for a shape in every panel), and a panel for input
generation against the plain rand() loop it replaces. Reads the medians
where the suite ran repetitions, else its plain runs. Needs gnuplot.
scripts/measure_performance.sh runs it on the suite's data:

    python3 scripts/plot_growth.py docs/bench.json docs/growth.png
"""

import json
import os
import subprocess
import sys
import tempfile
from collections import defaultdict

SHAPES = [("Random", "#1b9e77"), ("Rising", "#d95f02"),
          ("NonIncreasing", "#7570b3"), ("AllEqual", "#e7298a")]
PASSES = [("BackwardScan", "Backward scan (temperatureUnoptimized)"),
          ("StackPass", "Stack pass (temperatureOptimized)")]
INPUT = [("FillRandom", "fillRandom", "#1b9e77"), ("RandLoop", "rand() % 120 + 1 loop", "#666666")]


def per_element_series(report):
    """{family: [(n, ns per element)]} from the medians where the suite ran
    repetitions, otherwise from the plain iteration runs."""
    series = defaultdict(list)
    repeated = any(run.get("aggregate_name") == "median" for run in report["benchmarks"])
    for run in report["benchmarks"]:
        wanted = (run.get("aggregate_name") == "median" if repeated
                  else run.get("run_type") == "iteration")
        if not wanted or "per_element" not in run:
            continue
        parts = run["run_name"].split("/") if repeated else run["name"].split("/")
        family = parts[1] if parts[0] == "BM_Pass" else parts[0].removeprefix("BM_")
        # n is the name's numeric part: rows on the wall clock end in /real_time.
        n = next(int(p) for p in reversed(parts) if p.isdigit())
        series[family].append((n, run["per_element"] * 1e9))
    return {family: sorted(points) for family, points in series.items()}


def panel(scratch, series, title, lines):
    """gnuplot commands for one panel; lines are (family, label, colour)."""
    plots = []
    for family, label, colour in lines:
        if family not in series:
            continue
        data = os.path.join(scratch, family + ".dat")
        with open(data, "w", encoding="ascii") as out:
            for n, ns in series[family]:
                out.write(f"{n} {ns}\n")
        plots.append(f"'{data}' using 1:2 with linespoints lw 2 pt 7 ps 0.6 "
                     f"lc rgb '{colour}' title '{label}'")
    return [f"set title '{title}'", "plot " + ", \\\n     ".join(plots)]


def plot(series, png_path):
    with tempfile.TemporaryDirectory() as scratch:
        script = [
            "set terminal pngcairo size 1500,600 font ',11'",
            f"set output '{png_path}'",
            "set multiplot layout 1,3 title 'Cost per element as n grows "
            "(flat = linear, rising = worse than linear)' font ',13'",
            "set logscale xy 2",
            "set format x '2^{%L}'",
            "set logscale y 10",
            "set format y '%g'",
            "set yrange [0.1:20000]",
            "set xlabel 'n (elements)'",
            "set ylabel 'time per element (ns)'",
            "set key below maxrows 2",
            "set grid",
        ]
        for stem, title in PASSES:
            script += panel(scratch, series, title,
                            [(f"{stem}_{shape}", shape, colour) for shape, colour in SHAPES])
        script += panel(scratch, series, "Input generation (random input)", INPUT)
        script.append("unset multiplot")
        subprocess.run(["gnuplot"], input="\n".join(script), text=True, check=True)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: plot_growth.py BENCH_JSON OUTPUT_PNG")
    with open(sys.argv[1], encoding="utf-8") as source:
        series = per_element_series(json.load(source))
    if not series:
        raise SystemExit("no per-element results in " + sys.argv[1])
    plot(series, sys.argv[2])


if __name__ == "__main__":
    main()
