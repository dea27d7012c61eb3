#!/usr/bin/env python3
"""Turns the benchmark suite's JSON output into a log-log plot of time per
element against n, one line per pass and input shape. Needs gnuplot.

    build/bench/spans_bench --benchmark_out=bench.json --benchmark_out_format=json
    python3 scripts/plot_growth.py bench.json docs/growth.png
"""

import json
import os
import subprocess
import sys
import tempfile
from collections import defaultdict


def per_element_series(report):
    """{family: [(n, ns per element)]} from the plain iteration runs."""
    series = defaultdict(list)
    for run in report["benchmarks"]:
        if run.get("run_type") != "iteration" or "per_element" not in run:
            continue
        parts = run["name"].split("/")
        family = parts[1] if parts[0] == "BM_Pass" else parts[0].removeprefix("BM_")
        n = int(parts[-1])
        series[family].append((n, run["per_element"] * 1e9))
    return {family: sorted(points) for family, points in series.items()}


def plot(series, png_path):
    with tempfile.TemporaryDirectory() as scratch:
        lines = []
        for family in sorted(series):
            data = os.path.join(scratch, family + ".dat")
            with open(data, "w", encoding="ascii") as out:
                for n, ns in series[family]:
                    out.write(f"{n} {ns}\n")
            title = family.replace("_", " ")
            lines.append(f"'{data}' using 1:2 with linespoints title '{title}'")
        script = "\n".join(
            [
                "set terminal pngcairo size 1000,650 font ',11'",
                f"set output '{png_path}'",
                "set logscale xy 2",
                "set format x '2^{%L}'",
                "set logscale y 10",
                "set format y '%g'",
                "set xlabel 'n (elements)'",
                "set ylabel 'time per element (ns)'",
                "set title 'Cost per element as n grows (flat = linear, rising = worse than linear)'",
                "set key outside right",
                "set grid",
                "plot " + ", \\\n     ".join(lines),
            ]
        )
        subprocess.run(["gnuplot"], input=script, text=True, check=True)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: plot_growth.py BENCH_JSON OUTPUT_PNG")
    with open(sys.argv[1], encoding="utf-8") as source:
        series = per_element_series(json.load(source))
    if not series:
        sys.exit("no per-element results in " + sys.argv[1])
    plot(series, sys.argv[2])


if __name__ == "__main__":
    main()
