#!/usr/bin/env python3
"""Writes the tables of figures in docs/performance.md from their data:
docs/bench.json (Google Benchmark JSON from runs of the benchmark suite)
and docs/runs.json (the figures of runs the suite does not make: the other
builds, Windows under wine, the full-size runs). Every ratio, median, sum
and difference in a table is worked out here from the figures recorded,
never typed, but for two sets of medians that runs.json holds as
scripts/compare_whole_run.sh printed them, its runs' own figures not
recorded: the plain build's phases and both builds' peak resident memory
(whole_run's plain_phases_median and peak_resident_kib).

Each table in the page sits between two markers, and the text between
them is replaced by the table of that name:

    <!-- table: growth -->
    ...
    <!-- end table -->

    python3 scripts/perf_tables.py            rewrite the tables in place
    python3 scripts/perf_tables.py --check    exit 1, saying where, if a
                                              table differs from its data,
                                              a marker names no table, or a
                                              table stands outside markers

--page, --bench and --runs name other files (the tests use them).
"""

import argparse
import decimal
import difflib
import json
import re
import statistics
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
START = re.compile(r"^<!-- table: ([a-z_]+) -->$")
END = "<!-- end table -->"


# --- Figures -------------------------------------------------------------

def decimals(figure):
    """Digits after the point of a figure as written ("0.60" -> 2)."""
    return len(figure.split(".")[1]) if "." in figure else 0


def value(figure):
    return float(figure.replace(",", ""))


def fixed(x, places):
    return f"{x:,.{places}f}"


def median_of(figures):
    """The median of recorded figures, written to their precision."""
    return fixed(statistics.median(value(f) for f in figures), max(decimals(f) for f in figures))


def exact_sum(figures, signs=None):
    """The sum of recorded figures, each with its sign (+1 or -1), worked
    out in decimal so that no binary rounding moves the last digit, and
    written to the figures' precision."""
    signs = signs or [1] * len(figures)
    total = sum(sign * decimal.Decimal(f.replace(",", "")) for sign, f in zip(signs, figures))
    return fixed(total, max(decimals(f) for f in figures))


def ratio(numerator, denominator, places=2):
    return fixed(value(numerator) / value(denominator), places)


def ns(x):
    """ns per element from the suite, to about three significant figures."""
    return fixed(x, 2) if x < 10 else fixed(x, 1) if x < 100 else fixed(x, 0)


def table(header, rows, align):
    """A Markdown table; align holds one of "l" or "r" per column."""
    rule = "|" + "|".join("---:" if a == "r" else "---" for a in align) + "|"
    lines = ["| " + " | ".join(header) + " |", rule]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(lines)


# --- bench.json ----------------------------------------------------------

class Suite:
    """The medians of a Google Benchmark run, by run name, and its fits."""

    def __init__(self, report):
        self.median = {}
        self.order = {}
        for run in report["benchmarks"]:
            if run.get("aggregate_name") == "median":
                self.median[run["run_name"]] = run
            elif run.get("aggregate_name") == "BigO":
                self.order[run["run_name"]] = run["big_o"]

    def per_element_ns(self, name):
        return self.median[name]["per_element"] * 1e9

    def milliseconds(self, name, clock="real_time"):
        run = self.median[name]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
        return run[clock] * scale


ORDER_NAMES = {"N": "N", "NlgN": "N lg N", "N^2": "N^2", "N^3": "N^3", "lgN": "lg N", "(1)": "1"}

GROWTH_ROWS = [
    ("`fillRandom`", "BM_FillRandom"),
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


def growth(suite, _runs):
    rows = []
    for label, family in GROWTH_ROWS:
        sizes = sorted(int(name.rsplit("/", 1)[1]) for name in suite.median
                       if name.rsplit("/", 1)[0] == family)
        cells = []
        for k in GROWTH_SIZES:
            n = 1 << k
            if n in sizes:
                cells.append(ns(suite.per_element_ns(f"{family}/{n}")))
            elif sizes and sizes[-1] < n and not any(" at 2^" in c for c in cells):
                # The quadratic case stops early: its largest n, once.
                last = sizes[-1]
                cells.append(f"{ns(suite.per_element_ns(f'{family}/{last}'))} at "
                             f"2^{last.bit_length() - 1}")
            else:
                cells.append("")
        rows.append([label] + cells + [ORDER_NAMES.get(suite.order[family], suite.order[family])])
    return table(["Phase and input"] + [f"n = 2^{k}" for k in GROWTH_SIZES] + ["fitted order"],
                 rows, "lrrrrl")


SWEEPS = [("read, one worker", "Read_OneWorker"), ("read, all", "Read_AllWorkers"),
          ("read and mark, one worker", "ReadAndMarkUnwritten_OneWorker"),
          ("read and mark, all", "ReadAndMarkUnwritten_AllWorkers")]
SWEEP_SIZES = [21, 24, 27]


def sweep_cell(suite, name):
    ps = suite.per_element_ns(name) * 1e3
    return f"{suite.milliseconds(name):.3f} ms ({ps:.0f} ps)"


def checksum_sweeps(suite, _runs):
    rows = []
    for k in SWEEP_SIZES:
        n = 1 << k
        cells = [sweep_cell(suite, f"BM_Checksum/{sweep}/{n}/real_time") for _, sweep in SWEEPS]
        cells.append(sweep_cell(suite, f"BM_Memset/{n}"))
        rows.append([f"2^{k}"] + cells)
    return table(["n"] + [label for label, _ in SWEEPS] + ["`memset`, one core"], rows, "rrrrrr")


def checksum_clocks(suite, _runs):
    rows = []
    for k in SWEEP_SIZES:
        n = 1 << k
        for label, sweep in SWEEPS:
            if not sweep.endswith("AllWorkers"):
                continue
            name = f"BM_Checksum/{sweep}/{n}/real_time"
            one = f"BM_Checksum/{sweep.replace('AllWorkers', 'OneWorker')}/{n}/real_time"
            wall = suite.milliseconds(name)
            cpu = suite.milliseconds(name, "cpu_time")
            rows.append([f"2^{k}", label, f"{wall:.3f} ms", f"{cpu:.3f} ms",
                         f"{wall / cpu:.2f}", f"{suite.milliseconds(one) / wall:.2f}"])
    return table(["n", "sweep", "wall clock", "main thread's CPU time", "wall ÷ CPU",
                  "one worker ÷ all, wall"], rows, "rlrrrr")


# --- runs.json -----------------------------------------------------------

def fill_models(_suite, runs):
    """Each model's fill before and now, the median of the rounds' medians,
    now ÷ before at 2^24, and the stand-in called per element for scale."""
    data = runs["fill_models"]
    medians = {build: {r["row"]: median_of(r["rounds"]) for r in rows}
               for build, rows in data["rounds"].items()}
    before, now = medians["before"], medians["now"]

    def cell(figures, name):
        return figures.get(name, "–")

    rows = []
    for row in data["rows"] + [{"generator": "`memset` of the same bytes", "model": None}]:
        fill = (lambda n: f"BM_FillStandIn/{row['model']}/{n}") if row["model"] else \
            (lambda n: f"BM_Memset/{n}")
        big = fill(16777216)
        rows.append([row["generator"], cell(before, fill(1048576)), cell(now, fill(1048576)),
                     cell(before, big), cell(now, big),
                     ratio(now[big], before[big], 3) if big in before else "–",
                     cell(now, f"BM_StandInLoop/{row['model']}/16777216") if row["model"] else ""])
    return table(["Generator behind `rand()`", "before, 2^20", "now, 2^20", "before, 2^24",
                  "now, 2^24", "now ÷ before, 2^24", "calls, 2^24"], rows, "lrrrrrr")


def fill_at_memory(_suite, runs):
    """Each fill and lane step before and now in a core's cache (2^16) and
    past every cache (2^26), medians of the rounds' medians, and each past
    the caches against `memset` of the same bytes in the same build."""
    data = runs["fill_at_memory"]
    med = {build: {row: {size: median_of(f) for size, f in sizes.items()}
                   for row, sizes in rows.items()}
           for build, rows in data["rounds"].items()}
    before, now = med["before"], med["now"]
    rows = []
    for label, row in data["rows"]:
        b, n = before[row], now[row]
        rows.append([label, b["2^16"], n["2^16"], ratio(n["2^16"], b["2^16"]), b["2^26"], n["2^26"],
                     ratio(b["2^26"], before["BM_Memset"]["2^26"]),
                     ratio(n["2^26"], now["BM_Memset"]["2^26"])])
    b, n = before["BM_Memset"], now["BM_Memset"]
    rows.append(["`memset` of the same bytes", b["2^16"], n["2^16"], ratio(n["2^16"], b["2^16"]),
                 b["2^26"], n["2^26"], "", ""])
    return table(["Fill or step", "before, 2^16", "now, 2^16", "now ÷ before", "before, 2^26",
                  "now, 2^26", "÷ `memset`, before", "÷ `memset`, now"], rows, "lrrrrrrr")


def input_at_store_limit(_suite, runs):
    """The fill at the run's full size (fill-timing, ns per element, the
    median of its rounds' medians) as seconds for 2^31 - 1 elements, against
    one core's store limit (store-limit, the median of its runs)."""
    data = runs["input_at_store_limit"]
    rows = []
    for r in data["rows"]:
        per = median_of(r["fill"])
        limit = median_of(r["store_limit"])
        seconds = fixed(value(per) * 2147483647 * 1e-9, 3)
        rows.append([r["build"], per, seconds, limit, ratio(seconds, limit)])
    return table(["Build", "fill, ns per element", "input, s", "store limit, s",
                  "input ÷ store limit"], rows, "lrrrr")


def wine_fill_timing(_suite, runs):
    rows = [[r["round"], r["path"], r["fill"], r["rand_loop"], r["memset"]]
            for r in runs["wine_fill_timing"]["rows"]]
    return table(["Round", "path", "`fillRandom`", "`rand()` loop", "`memset`"], rows, "llrrr")


def glibc_fill_rounds(_suite, runs):
    rows = [[r["build"], ", ".join(r["2^20"]), ", ".join(r["2^24"])]
            for r in runs["glibc_fill_rounds"]["rows"]]
    return table(["Build", "2^20, three rounds", "2^24, three rounds"], rows, "lll")


def pair(figures):
    return "–" if figures is None else " / ".join(figures)


def steps_by_generator(_suite, runs):
    data = runs["steps_by_generator"]
    rows = [[f"`{r['step']}`"] + [pair(f) for f in r["figures"]] for r in data["rows"]]
    return table(["Step"] + data["generators"], rows, "l" + "r" * len(data["generators"]))


def glibc_by_target(_suite, runs):
    rows = []
    for r in runs["glibc_by_target"]["rows"]:
        rows.append([r["build"], r["before_2^20"], r["now_2^20"], ratio(r["now_2^20"], r["before_2^20"]),
                     r["before_2^24"], r["now_2^24"], ratio(r["now_2^24"], r["before_2^24"])])
    return table(["Build and the step it takes", "before, 2^20", "now, 2^20", "ratio",
                  "before, 2^24", "now, 2^24", "ratio"], rows, "lrrrrrr")


def steps_by_target(_suite, runs):
    data = runs["steps_by_target"]
    rows = [[r["step"]] + [pair(f) for f in r["figures"]] for r in data["rows"]]
    return table(["Step"] + data["builds"], rows, "l" + "r" * len(data["builds"]))


def fullsize(section):
    def make(_suite, runs):
        data = runs[section]
        rows = []

        def outside(run):
            """The wall time less the three report figures."""
            return exact_sum([run["wall"]] + run["phases"], [1, -1, -1, -1])

        def cells(run):
            return [run["wall"] + " s", " / ".join(run["phases"]) + " s", run["outside"] + " s"]

        for k, r in enumerate(data["runs"], 1):
            rows.append([str(k)] + cells(dict(r["before"], outside=outside(r["before"])))
                        + cells(dict(r["now"], outside=outside(r["now"]))))
        medians = []
        for side in ("before", "now"):
            runs_of = [r[side] for r in data["runs"]]
            medians.append({
                "wall": median_of([r["wall"] for r in runs_of]),
                "phases": [median_of([r["phases"][i] for r in runs_of]) for i in range(3)],
                "outside": median_of([outside(r) for r in runs_of]),
            })
        rows.append(["median"] + cells(medians[0]) + cells(medians[1]))
        return table(["Run", "before: wall", "before: input / backward / stack", "before: outside",
                      "now: wall", "now: input / backward / stack", "now: outside"], rows,
                     "lrlrrlr")
    return make


def outside_breakdown(_suite, runs):
    rows = []
    for r in runs["outside_breakdown"]["rows"]:
        parts = [r["before_first_clock"], r["after_backward_scan"], r["after_last_line"]]
        rows.append([r["build"]] + [f + " s" for f in parts] + [exact_sum(parts) + " s"])
    return table(["", "before the first clock", "after the backward scan's line, beyond the stack pass",
                  "after the last line", "outside in all"], rows, "lrrrr")


def store_limit(_suite, runs):
    """The input of each full-size comparison against one core's store
    limit at that size: the inputs are the medians of their own tables."""
    rows = []
    for label, section in (("Linux, first comparison", "fullsize_first"),
                           ("Linux, finished tree", "fullsize_finished"),
                           ("Linux, input by generator", "fullsize_by_generator")):
        data = runs[section]
        limit = data["store_limit"]
        before = median_of([r["before"]["phases"][0] for r in data["runs"]])
        now = median_of([r["now"]["phases"][0] for r in data["runs"]])
        rows.append([label, f"{limit['median']} s ({limit['low']} to {limit['high']} s)",
                     ratio(before, limit["median"], 1), ratio(now, limit["median"], 1)])
    wine = runs["wine_fullsize"]
    limit = wine["store_limit"]
    rows.append(["Windows under wine", f"{limit['median']} s ({limit['low']} to {limit['high']} s)",
                 ratio(wine["rows"][0]["phases"][0], limit["median"], 0),
                 ratio(wine["rows"][1]["phases"][0], limit["median"], 2)])
    return table(["Where", "store limit, median of five (range)", "input ÷ store limit, before",
                  "input ÷ store limit, now"], rows, "lrrr")


def compilers(_suite, runs):
    data = runs["compilers"]
    rows = [[r["benchmark"]] + r["figures"] for r in data["rows"]]
    return table(["Benchmark"] + data["builds"], rows, "l" + "r" * len(data["builds"]))


def whole_run(_suite, runs):
    pairs = runs["whole_run"]["pairs"]
    rows = []

    def cells(p):
        return [p["plain_wall"] + " s", p["shipped_wall"] + " s", p["ratio"],
                " / ".join(p["shipped_phases"]) + " s", p["before_first_clock"] + " s"]

    for k, p in enumerate(pairs, 1):
        rows.append([str(k)] + cells(dict(p, ratio=ratio(p["shipped_wall"], p["plain_wall"]))))
    median = {
        "plain_wall": median_of([p["plain_wall"] for p in pairs]),
        "shipped_wall": median_of([p["shipped_wall"] for p in pairs]),
        "ratio": median_of([ratio(p["shipped_wall"], p["plain_wall"]) for p in pairs]),
        "shipped_phases": [median_of([p["shipped_phases"][i] for p in pairs]) for i in range(3)],
        "before_first_clock": median_of([p["before_first_clock"] for p in pairs]),
    }
    rows.append(["median"] + cells(median))
    return table(["Pair", "plain wall", "as shipped wall", "ratio",
                  "as shipped: input / backward / stack", "before the first clock"], rows, "lrrrlr")


def whole_run_builds(_suite, runs):
    data = runs["whole_run"]
    pairs = data["pairs"]
    shipped = [median_of([p["shipped_phases"][i] for p in pairs]) for i in range(3)]
    resident = data["peak_resident_kib"]
    rows = [["plain"] + [f + " s" for f in data["plain_phases_median"]] + [resident["plain"] + " KiB"],
            ["as shipped"] + [f + " s" for f in shipped] + [resident["shipped"] + " KiB"]]
    change = (value(resident["shipped"]) / value(resident["plain"]) - 1) * 100
    rows.append(["as shipped ÷ plain"]
                + [ratio(s, p) for s, p in zip(shipped, data["plain_phases_median"])]
                + [f"{change:+.2f} %"])
    return table(["Build (medians)", "input", "backward scan", "stack pass", "peak resident memory"],
                 rows, "lrrrr")


def full_size_fill_test(_suite, runs):
    rows = [[r["build"], r["path"], r["seconds"] + " s"] for r in runs["full_size_fill_test"]["rows"]]
    return table(["Build", "path the fill's check chose", "time"], rows, "llr")


def wine_fullsize(_suite, runs):
    rows = [[r["fill"]] + [f + " s" for f in r["phases"]] + [r["wall"] + " s"]
            for r in runs["wine_fullsize"]["rows"]]
    return table(["Fill", "input", "backward scan", "stack pass", "wall"], rows, "lrrrr")


def layout_full_size(_suite, runs):
    """Each pass's median at full size by where the result array starts,
    and each against offset 0 of its own pages."""
    rows = []
    data = runs["passes_layout"]["probe_full_size"]
    for r in data:
        base = next(b for b in data if b["pages"] == r["pages"] and b["offset"] == "0")
        back, stack = median_of(r["backward"]), median_of(r["stack"])
        name = r["offset"] + (f" ({r['note']})" if r["note"] else "")
        rows.append([r["pages"], name, back + " s", ratio(back, median_of(base["backward"])),
                     stack + " s", ratio(stack, median_of(base["stack"]))])
    return table(["Arrays in", "result's offset into a page, bytes", "backward scan",
                  "÷ offset 0", "stack pass", "÷ offset 0"], rows, "lrrrrr")


def layout_small(_suite, runs):
    rows = []
    data = runs["passes_layout"]["probe_small"]
    base = data[0]
    for r in data:
        back, stack = median_of(r["backward"]), median_of(r["stack"])
        rows.append([r["offset"], back + " s", ratio(back, median_of(base["backward"])),
                     stack + " s", ratio(stack, median_of(base["stack"]))])
    return table(["result's offset, bytes", "backward scan", "÷ offset 0", "stack pass",
                  "÷ offset 0"], rows, "rrrrr")


def layout_variants(_suite, runs):
    rows = [[r["variant"], r["n"], median_of(r["stack"]) + " s", r["faults"]]
            for r in runs["passes_layout"]["other_variants"]]
    return table(["Variant", "n", "stack pass, median", "minor faults in the pass"], rows, "lrrr")


def layout_faults(_suite, runs):
    rows = [[r["build"], r["stack"] + " s", r["faults"], r["system"] + " s",
             r["stack_huge_mib"] + " MiB", r["arrays_small_mib"]]
            for r in runs["passes_layout"]["phase_faults"]["rows"]]
    return table(["Build", "stack pass", "minor faults in it", "system time in it",
                  "stack block in huge pages", "arrays not in huge pages"], rows, "lrrrrr")


def layout_pairs(key):
    """The pairs under passes_layout[key]: each phase, the time before the
    first clock and the wall time of both builds, their medians, and
    program ÷ plain of the medians; the wall ratio pair by pair beside each
    program run."""
    return lambda _suite, runs: pairs_table(runs["passes_layout"][key])


def layout_placement(_suite, runs):
    """The stack pass of each build against where its loop's exit branch
    lies: the runs, their median, and the branch's address and its offset
    into a 64-byte line."""
    rows = []
    for r in runs["passes_layout"]["placement"]["rows"]:
        address = int(r["branch"], 16)
        rows.append([r["build"], f"`{r['branch']}`", str(address % 64), str(len(r["runs"])),
                     median_of(r["runs"]) + " s",
                     min(r["runs"], key=float) + " to " + max(r["runs"], key=float) + " s"])
    return table(["Build", "loop exit branch", "offset into a 64-byte line", "runs",
                  "stack pass, median", "range"], rows, "llrrrl")


def pairs_table(pairs):

    def figures(run):
        return run["phases"] + [run["before_first_clock"], run["wall"]]

    rows = []
    for k, p in enumerate(pairs, 1):
        rows.append([str(k), "plain"] + [f + " s" for f in figures(p["plain"])] + [""])
        rows.append([str(k), "program"] + [f + " s" for f in figures(p["program"])]
                    + [ratio(p["program"]["wall"], p["plain"]["wall"], 3)])
    medians = {side: [median_of([figures(p[side])[i] for p in pairs]) for i in range(5)]
               for side in ("plain", "program")}
    walls = median_of([ratio(p["program"]["wall"], p["plain"]["wall"], 3) for p in pairs])
    rows.append(["median", "plain"] + [f + " s" for f in medians["plain"]] + [""])
    rows.append(["median", "program"] + [f + " s" for f in medians["program"]] + [walls])
    ratios = [ratio(a, b, 3) for a, b in zip(medians["program"], medians["plain"])]
    ratios[3] = ""  # the plain build has nothing before its first clock to compare
    rows.append(["", "program ÷ plain, medians"] + ratios + [""])
    return table(["Pair", "build", "input", "backward scan", "stack pass",
                  "before the first clock", "wall", "wall, program ÷ plain"], rows, "llrrrrrr")


TABLES = {
    "growth": growth,
    "fill_models": fill_models,
    "wine_fill_timing": wine_fill_timing,
    "fill_at_memory": fill_at_memory,
    "input_at_store_limit": input_at_store_limit,
    "glibc_fill_rounds": glibc_fill_rounds,
    "steps_by_generator": steps_by_generator,
    "glibc_by_target": glibc_by_target,
    "steps_by_target": steps_by_target,
    "fullsize_first": fullsize("fullsize_first"),
    "outside_breakdown": outside_breakdown,
    "fullsize_finished": fullsize("fullsize_finished"),
    "fullsize_by_generator": fullsize("fullsize_by_generator"),
    "store_limit": store_limit,
    "full_size_fill_test": full_size_fill_test,
    "compilers": compilers,
    "whole_run": whole_run,
    "whole_run_builds": whole_run_builds,
    "checksum_sweeps": checksum_sweeps,
    "checksum_clocks": checksum_clocks,
    "wine_fullsize": wine_fullsize,
    "layout_full_size": layout_full_size,
    "layout_small": layout_small,
    "layout_variants": layout_variants,
    "layout_faults": layout_faults,
    "layout_pairs": layout_pairs("pairs"),
    "layout_pairs_merged": layout_pairs("pairs_merged"),
    "layout_placement": layout_placement,
}


# --- The page ------------------------------------------------------------

def regenerate(lines, suite, runs):
    """The page with every marked table made again, and the problems found:
    unknown or unclosed markers and tables outside markers."""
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
            out += [line] + TABLES[name](suite, runs).split("\n") + [END]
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
    args = parser.parse_args()

    suite = Suite(json.loads(args.bench.read_text(encoding="utf-8")))
    runs = json.loads(args.runs.read_text(encoding="utf-8"))
    text = args.page.read_text(encoding="utf-8")
    lines = text.split("\n")
    made, problems = regenerate(lines, suite, runs)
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
