#!/usr/bin/env python3
"""Writes the tables of figures in docs/performance.md from their data:
docs/runs.json and docs/bench.json, which scripts/measure_performance.sh
writes, and the placement data its placement step writes (PLACEMENT
below; until it exists, that table says it has not been measured). Every
median and ratio in a table is worked out here from the figures as the
runs printed them, but for the medians Google Benchmark reports of its own
repetitions (the suite's rows, and the stand-in fills' in runs.json) and
the placement data's, which are medians as that step records them. The
medians and ratios compare_whole_run.sh prints beside its runs are checked
here against the runs' own, and a difference refuses the data.

Each table sits between two markers, and the text between them is
replaced by the table of that name, led by a line naming the revision, the
date, the CPU and the command its figures came from:

    <!-- table: growth -->
    ...
    <!-- end table -->

    python3 scripts/perf_tables.py            rewrite the tables in place
    python3 scripts/perf_tables.py --check    exit 1, saying where, if a
                                              table differs from its data,
                                              a marker names no table, or a
                                              table stands outside markers

--page, --bench, --runs and --placement name other files (the tests use
them).
"""

import argparse
import difflib
import json
import re
import statistics
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PLACEMENT = ROOT / "docs" / "placement.json"
START = re.compile(r"^<!-- table: ([a-z_]+) -->$")
END = "<!-- end table -->"
ELEMENTS = 2147483647  # the run's n, as the input's records give it too


class Refused(Exception):
    pass


# --- Figures -------------------------------------------------------------

def fixed(x, places):
    return f"{x:,.{places}f}"


def three(x):
    """A figure to about three significant digits."""
    return fixed(x, 2) if x < 10 else fixed(x, 1) if x < 100 else fixed(x, 0)


def ratio(x):
    return fixed(x, 3) if x < 10 else fixed(x, 2)


def table(header, rows, align):
    """A Markdown table; align holds one of "l" or "r" per column."""
    rule = "|" + "|".join("---:" if a == "r" else "---" for a in align) + "|"
    lines = ["| " + " | ".join(header) + " |", rule]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(lines)


def source(record, what=""):
    """The line that leads a table: where its figures came from."""
    changes = ", with changes not committed" if record["dirty"] else ""
    lead = f"{what}: " if what else ""
    return (f"{lead}{'r' if lead else 'R'}evision `{record['revision']}`{changes}, {record['date']}, "
            f"{record['cpu']}, `{record['command']}`")


def sources(*parts):
    """One lead line for a table made from several records: those that
    share revision, date and CPU named once."""
    records = [r for _, r in parts]
    if len({(r["revision"], r["dirty"], r["date"], r["cpu"]) for r in records}) == 1:
        r = records[0]
        changes = ", with changes not committed" if r["dirty"] else ""
        commands = "; ".join(f"{what}: `{rec['command']}`" for what, rec in parts)
        return f"Revision `{r['revision']}`{changes}, {r['date']}, {r['cpu']}. {commands[0].upper()}{commands[1:]}."
    return "; ".join(source(rec, what) for what, rec in parts) + "."


# --- The machine ---------------------------------------------------------

def machine(_suite, runs, _placement):
    m = runs["machine"]
    memory = f"{m['memory_kib'] / 2**20:.1f} GiB" if m["memory_kib"] else "unknown"
    swap = "no swap" if m["swap_kib"] == 0 else f"{m['swap_kib'] / 2**20:.1f} GiB of swap"
    rows = [["CPU", m["record"]["cpu"]],
            ["cores", str(m["cores"])],
            ["memory", f"{memory}, {swap}"],
            ["system", f"{m['system']}, transparent huge pages `{m['transparent_huge_pages']}`"],
            ["compiler", m["compiler"]],
            ["build", m["build"]]]
    return source(m["record"]) + "\n\n" + table(["Machine", ""], rows, "ll")


# --- The whole run -------------------------------------------------------

PHASES = [("input", "input"), ("backward", "backward scan"), ("stack", "stack pass")]


def whole_run(_suite, runs, _placement):
    """Each phase, the time before the first clock, the wall time and the
    peak memory of both builds: the medians of their runs, and the median
    of the pairs' ratios program ÷ plain."""
    data = runs["whole_run"]
    by_pair = {}
    for run in data["runs"]:
        by_pair.setdefault(run["pair"], {})[run["build"]] = run
    pairs = [p for _, p in sorted(by_pair.items())]
    if len(pairs) != data["pairs"] or any(set(p) != {"plain", "tuned"} for p in pairs):
        raise Refused("whole_run: the runs are not the pairs it says")

    def median(build, key):
        return statistics.median(p[build][key] for p in pairs)

    def pair_ratio(key):
        return statistics.median(p["tuned"][key] / p["plain"][key] for p in pairs)

    for key, printed in data["ratio_medians"].items():
        if abs(pair_ratio(key) - printed) > 5e-5:
            raise Refused(f"whole_run: the script printed {printed} for {key}, "
                          f"the runs give {pair_ratio(key):.4f}")
    for build in ("plain", "tuned"):
        for key, printed in data["medians"][build].items():
            if abs(median(build, key) - printed) > 5e-4:
                raise Refused(f"whole_run: the script printed {printed} for {build} {key}, "
                              f"the runs give {median(build, key)}")
    rows = []
    for key, label in PHASES + [("wall", "wall time")]:
        places = 2 if key == "wall" else 3
        rows.append([label, fixed(median("plain", key), places) + " s",
                     fixed(median("tuned", key), places) + " s", ratio(pair_ratio(key))])
    rows.append(["before the first clock", fixed(median("plain", "before_clock"), 3) + " s",
                 fixed(median("tuned", "before_clock"), 3) + " s", ""])
    rows.append(["peak memory", fixed(median("plain", "peak_kib"), 0) + " KiB resident",
                 fixed(median("tuned", "peak_kib"), 0) + " KiB resident",
                 fixed(pair_ratio("peak_kib"), 4)])
    return (source(data["record"]) + f"; medians of {len(pairs)} runs of each build"
            "\n\n" + table(["Phase", "plain build", "program", "program ÷ plain, median of the pairs"],
                           rows, "lrrr"))


# --- bench.json ----------------------------------------------------------

class Suite:
    """The medians of a Google Benchmark run, by run name, and its fits."""

    def __init__(self, report):
        self.record = report["record"]
        self.context = report["context"]
        self.median = {}
        self.order = {}
        for run in report["benchmarks"]:
            if run.get("aggregate_name") == "median":
                self.median[run["run_name"]] = run
            elif run.get("aggregate_name") == "BigO":
                self.order[run["run_name"]] = run["big_o"]
        self.repetitions = max(run.get("repetitions", 1) for run in report["benchmarks"])

    def per_element_ns(self, name):
        if name not in self.median:
            raise Refused(f"bench.json has no median of {name}")
        return self.median[name]["per_element"] * 1e9

    def milliseconds(self, name):
        run = self.median[name]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
        return run["real_time"] * scale


ORDER_NAMES = {"N": "N", "NlgN": "N lg N", "N^2": "N^2", "N^3": "N^3", "lgN": "lg N", "(1)": "1"}

GROWTH_ROWS = [
    ("`fillRandom`, one warm buffer", "BM_FillRandom"),
    ("`rand() % 120 + 1` loop (reference)", "BM_RandLoop"),
    ("backward scan, random", "BM_Pass/BackwardScan_Random"),
    ("backward scan, rising", "BM_Pass/BackwardScan_Rising"),
    ("backward scan, non-increasing", "BM_Pass/BackwardScan_NonIncreasing"),
    ("backward scan, all equal", "BM_Pass/BackwardScan_AllEqual"),
    ("stack pass, random", "BM_Pass/StackPass_Random"),
    ("stack pass, rising", "BM_Pass/StackPass_Rising"),
    ("stack pass, non-increasing", "BM_Pass/StackPass_NonIncreasing"),
    ("stack pass, all equal", "BM_Pass/StackPass_AllEqual"),
]
GROWTH_SIZES = [10, 16, 20, 24]


def growth(suite, _runs, _placement):
    rows = []
    for label, family in GROWTH_ROWS:
        sizes = sorted(int(name.rsplit("/", 1)[1]) for name in suite.median
                       if name.rsplit("/", 1)[0] == family)
        cells = []
        for k in GROWTH_SIZES:
            n = 1 << k
            if n in sizes:
                cells.append(three(suite.per_element_ns(f"{family}/{n}")))
            elif sizes and sizes[-1] < n and not any(" at 2^" in c for c in cells):
                # The quadratic case stops early: its largest n, once.
                last = sizes[-1]
                cells.append(f"{three(suite.per_element_ns(f'{family}/{last}'))} at "
                             f"2^{last.bit_length() - 1}")
            else:
                cells.append("")
        order = suite.order.get(family, "")
        rows.append([label] + cells + [ORDER_NAMES.get(order, order)])
    return (source(suite.record) + f"; ns per element, medians of {suite.repetitions} repetitions"
            "\n\n" + table(["Phase and input"] + [f"n = 2^{k}" for k in GROWTH_SIZES]
                           + ["fitted order"], rows, "lrrrrl"))


SWEEPS = [("read, one worker", "Read_OneWorker"), ("read, all", "Read_AllWorkers"),
          ("read and mark, one worker", "ReadAndMarkUnwritten_OneWorker"),
          ("read and mark, all", "ReadAndMarkUnwritten_AllWorkers")]
SWEEP_SIZES = [21, 24, 27]


def checksum(suite, _runs, _placement):
    def cell(name):
        return f"{suite.milliseconds(name):.3f} ms ({suite.per_element_ns(name) * 1e3:.0f} ps)"

    rows = []
    for k in SWEEP_SIZES:
        n = 1 << k
        rows.append([f"2^{k}"] + [cell(f"BM_Checksum/{sweep}/{n}/real_time") for _, sweep in SWEEPS]
                    + [cell(f"BM_Memset/{n}")])
    workers = suite.context.get("prefault_workers", "?")
    return (source(suite.record) + f"; all = {workers} workers here; wall clock, medians of "
            f"{suite.repetitions} repetitions (per element in brackets)"
            "\n\n" + table(["n"] + [label for label, _ in SWEEPS] + ["`memset`, one core"],
                           rows, "rrrrrr"))


# --- The input -----------------------------------------------------------

def input_bound(_suite, runs, _placement):
    """At the run's full size: the program's own input line in runs of its
    own, one fill into fresh arrays, one core's store limit, and the
    program's input line in the whole-run pairs; the median and range of
    each, per element, and each against the store limit."""
    whole = runs["whole_run"]
    pairs = [r["input"] for r in whole["runs"] if r["build"] == "tuned"]
    alone = runs["program_input"]
    fill = runs["input_fill"]
    limit = runs["store_limit"]
    if alone["elements"] != ELEMENTS or fill["elements"] != ELEMENTS or limit["bytes"] != 4 * ELEMENTS:
        raise Refused("input: a figure is not at the run's full size")
    store = statistics.median(limit["seconds"])
    rows = []
    for label, seconds in (
            ("the program's own input line, in runs of its own", alone["seconds"]),
            (f"one fill into fresh arrays, `fill-timing` (path {fill['path']})", fill["seconds"]),
            ("the store limit: one `memset` of a fresh block, `store-limit`", limit["seconds"]),
            ("the program's input line in the pairs above, each after a plain build's run", pairs)):
        median = statistics.median(seconds)
        rows.append([label, str(len(seconds)), fixed(median, 3) + " s",
                     f"{min(seconds):.3f} to {max(seconds):.3f} s",
                     f"{median / ELEMENTS * 1e9:.3f}", fixed(median / store, 2)])
    return (sources(("the program alone", alone["record"]), ("the fill", fill["record"]),
                    ("the store limit", limit["record"]), ("the pairs", whole["record"]))
            + "\n\n" + table(["At the run's full size", "runs", "median", "range",
                               "ns per element", "÷ store limit"], rows, "lrrrrr"))


STAND_INS = [("glibc (`random()` itself)", "Glibc"), ("Microsoft runtime", "Microsoft"),
             ("Park and Miller, Darwin", "ParkMillerDarwin"),
             ("Park and Miller, FreeBSD 11-12", "ParkMillerFreeBsd"),
             ("musl (no model: filled by calls)", "Musl")]
PAST_THE_CACHES = 67108864


def fill_models(_suite, runs, _placement):
    data = runs["fill_models"]
    medians = data["median_ns_per_element"]

    def ns(name):
        key = f"{name}/{PAST_THE_CACHES}/manual_time"
        if key not in medians:
            raise Refused(f"fill_models has no median of {key}")
        return medians[key]

    memset = ns("BM_MemsetFresh")
    rows = [[label, f"{ns('BM_FillStandIn/' + model):.3f}", fixed(ns("BM_FillStandIn/" + model) / memset, 2)]
            for label, model in STAND_INS]
    rows.append(["`memset` of the same bytes", f"{memset:.3f}", "1.00"])
    return (source(data["record"]) + f"; medians of {data['repetitions']} repetitions"
            "\n\n" + table(["Generator behind `rand()`, n = 2^26", "ns per element", "÷ `memset`"],
                           rows, "lrr"))


# --- Where the code lands ------------------------------------------------

PLACEMENT_BUILDS = [("program", "program"),
                    ("unaligned", "program's passes without their alignment"),
                    ("plain", "plain build's loops")]


def placement(_suite, _runs, data):
    """Per compiler, pass and build, the fastest and slowest code offset
    and their ratio, and each build's slowest against the plain build's
    fastest. Builds other than the program's and the plain build's are
    shown where the data has them."""
    if data is None:
        return "Not measured yet on this tree."
    cells = {}
    for row in data["rows"]:
        cells.setdefault((row["compiler"], row["pass"], row["build"]), []).append(row["ns_per_element"])
    rows = []
    for compiler in ("g++", "clang++"):
        for pass_key, pass_name in (("backward", "backward scan"), ("stack", "stack pass")):
            plain = cells.get((compiler, pass_key, "plain"))
            if not plain or not cells.get((compiler, pass_key, "program")):
                raise Refused(f"placement: no rows for {compiler} {pass_key}")
            for build, label in PLACEMENT_BUILDS:
                times = cells.get((compiler, pass_key, build))
                if not times:
                    continue
                low, high = min(times), max(times)
                rows.append([compiler, pass_name, label, str(len(times)), f"{low:.2f}", f"{high:.2f}",
                             fixed(high / low, 3),
                             "" if build == "plain" else fixed(high / min(plain), 3)])
    return (source(data) + f"; n = {data['elements']:,}, ns per element, medians of "
            f"{data['repetitions']} repetitions at each offset"
            "\n\n" + table(["Compiler", "pass", "build", "offsets", "fastest", "slowest",
                              "slowest ÷ fastest", "slowest ÷ plain build's fastest"],
                             rows, "lllrrrrr"))


TABLES = {
    "machine": machine,
    "whole_run": whole_run,
    "growth": growth,
    "input_bound": input_bound,
    "fill_models": fill_models,
    "placement": placement,
    "checksum": checksum,
}


# --- The page ------------------------------------------------------------

def regenerate(lines, suite, runs, placement_data):
    """The page with every marked table made again, and the problems found:
    unknown or unclosed markers, tables outside markers, data refused."""
    out, problems, seen = [], [], set()
    i = 0
    while i < len(lines):
        line = lines[i]
        start = START.match(line)
        if start is None:
            if line.startswith("|"):
                problems.append(f"line {i + 1}: a table outside the markers")
            out.append(line)
            i += 1
            continue
        name = start.group(1)
        end = next((j for j in range(i + 1, len(lines)) if lines[j] == END), None)
        if end is None:
            problems.append(f"line {i + 1}: table {name} has no '{END}'")
            out.extend(lines[i:])
            break
        if name not in TABLES:
            problems.append(f"line {i + 1}: no table is called {name}")
            out.extend(lines[i:end + 1])
        else:
            seen.add(name)
            try:
                out += [line] + TABLES[name](suite, runs, placement_data).split("\n") + [END]
            except (Refused, KeyError, ValueError, ZeroDivisionError) as error:
                problems.append(f"line {i + 1}: table {name}: {error!r}")
                out.extend(lines[i:end + 1])
        i = end + 1
    for name in sorted(set(TABLES) - seen):
        problems.append(f"table {name} is not in the page")
    return out, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--page", type=Path, default=ROOT / "docs" / "performance.md")
    parser.add_argument("--bench", type=Path, default=ROOT / "docs" / "bench.json")
    parser.add_argument("--runs", type=Path, default=ROOT / "docs" / "runs.json")
    parser.add_argument("--placement", type=Path, default=PLACEMENT)
    args = parser.parse_args()

    suite = Suite(json.loads(args.bench.read_text(encoding="utf-8")))
    runs = json.loads(args.runs.read_text(encoding="utf-8"))
    placement_data = (json.loads(args.placement.read_text(encoding="utf-8"))
                      if args.placement.exists() else None)
    text = args.page.read_text(encoding="utf-8")
    lines = text.split("\n")
    made, problems = regenerate(lines, suite, runs, placement_data)
    for problem in problems:
        print(f"{args.page}: {problem}", file=sys.stderr)
    if args.check:
        diff = list(difflib.unified_diff(lines, made, str(args.page), "made from the data",
                                         lineterm=""))
        for line in diff:
            print(line, file=sys.stderr)
        return 1 if diff or problems else 0
    if problems:
        return 1
    args.page.write_text("\n".join(made), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
