#!/usr/bin/env python3
"""Turns what scripts/measure_performance.sh's steps printed into the data
files under docs/: docs/runs.json (the machine, the whole-run pairs, the
input at full size and the stand-in fills) and docs/bench.json (the
benchmark suite's own JSON). Each step left, in the scratch directory,
NAME.out (what its command printed) and NAME.record (scripts/run_record.py's
line for that command: revision, uncommitted changes, CPU, date, command);
each record in the data keeps that line. Figures are kept as the commands
printed them; no median or ratio is worked out here (scripts/perf_tables.py
does that). Only the records of the steps that ran are replaced, and
nothing is written unless every such step's output reads.

    python3 scripts/perf_record.py SCRATCH_DIR
"""

import json
import os
import platform
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DOCS = ROOT / "docs"


ELEMENTS = 2147483647  # the run's n, which the program's lines do not print
ABOUT = ("Written by scripts/measure_performance.sh through scripts/perf_record.py: each record "
         "as its command printed it, with the revision, the CPU, the date and the command; "
         "scripts/perf_tables.py works out every median and ratio on docs/performance.md.")


class Unreadable(Exception):
    pass


def record(scratch, name):
    return json.loads((scratch / f"{name}.record").read_text(encoding="utf-8"))


def output(scratch, name):
    return (scratch / f"{name}.out").read_text(encoding="utf-8")


def store_limit(scratch):
    """store-limit's lines: 'memset of <bytes> bytes: <seconds>s'."""
    lines = re.findall(r"^memset of ([0-9]+) bytes: ([0-9.]+)s$", output(scratch, "store_limit"), re.M)
    if not lines:
        raise Unreadable("store_limit.out has no 'memset of <bytes> bytes: <seconds>s' line")
    return {"record": record(scratch, "store_limit"), "bytes": int(lines[0][0]),
            "seconds": [float(s) for _, s in lines]}


def program_input(scratch):
    """The program's first lines: '<label>: <seconds>s'."""
    lines = re.findall(r"^[^:\n]+: ([0-9.]+)s$", output(scratch, "program_input"), re.M)
    if not lines:
        raise Unreadable("program_input.out has no '<label>: <seconds>s' line")
    return {"record": record(scratch, "program_input"), "elements": ELEMENTS,
            "seconds": [float(s) for s in lines]}


def input_fill(scratch):
    """fill-timing's path line and its rounds' lines for fillRandom."""
    text = output(scratch, "input_fill")
    path = re.search(r"^path (\S+)$", text, re.M)
    rounds = re.findall(r"^fillRandom, n ([0-9]+), round [0-9]+: ([0-9.]+)s$", text, re.M)
    if path is None or not rounds:
        raise Unreadable("input_fill.out has no path line or no fillRandom round")
    return {"record": record(scratch, "input_fill"), "path": path.group(1),
            "elements": int(rounds[0][0]), "seconds": [float(s) for _, s in rounds]}


def suite_json(scratch, name):
    try:
        report = json.loads(output(scratch, name))
    except json.JSONDecodeError as error:
        raise Unreadable(f"{name}.out is not Google Benchmark's JSON: {error}") from error
    if not report.get("benchmarks"):
        raise Unreadable(f"{name}.out holds no benchmark")
    return report


def fill_models(scratch):
    """The medians of fill_models_bench's rows, ns per element."""
    report = suite_json(scratch, "fill_models")
    rows = {run["run_name"]: run["per_element"] * 1e9 for run in report["benchmarks"]
            if run.get("aggregate_name") == "median"}
    repetitions = {run.get("repetitions") for run in report["benchmarks"]}
    if not rows:
        raise Unreadable("fill_models.out has no median rows")
    return {"record": record(scratch, "fill_models"), "repetitions": max(repetitions),
            "median_ns_per_element": rows}


def whole_run(scratch):
    """compare_whole_run.sh's JSON, which carries its own record."""
    data = json.loads(output(scratch, "whole_run"))
    if "record" not in data or not data.get("runs"):
        raise Unreadable("whole_run.out has no record or no runs")
    return data


def first_line(command):
    try:
        return subprocess.run(command, capture_output=True, text=True, check=True).stdout.splitlines()[0]
    except (OSError, subprocess.CalledProcessError, IndexError):
        return "unknown"


def machine(scratch):
    """What the tables' figures were measured on, beside the CPU the
    records name."""
    meminfo = Path("/proc/meminfo").read_text(encoding="utf-8") if Path("/proc/meminfo").exists() else ""
    memory = re.search(r"^MemTotal:\s+([0-9]+) kB", meminfo, re.M)
    swap = re.search(r"^SwapTotal:\s+([0-9]+) kB", meminfo, re.M)
    thp = Path("/sys/kernel/mm/transparent_hugepage/enabled")
    thp_mode = re.search(r"\[(\w+)\]", thp.read_text(encoding="utf-8")) if thp.exists() else None
    return {
        "record": record(scratch, "machine"),
        "cores": os.cpu_count(),
        "memory_kib": int(memory.group(1)) if memory else None,
        "swap_kib": int(swap.group(1)) if swap else None,
        "system": f"{platform.system()} {platform.release()}",
        "transparent_huge_pages": thp_mode.group(1) if thp_mode else "unknown",
        "compiler": first_line(["g++", "--version"]),
        "build": output(scratch, "machine").strip(),
    }


READERS = {"machine": machine, "whole_run": whole_run, "program_input": program_input,
           "input_fill": input_fill, "store_limit": store_limit, "fill_models": fill_models}


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: perf_record.py SCRATCH_DIR")
    scratch = Path(sys.argv[1])
    runs_path, bench_path = DOCS / "runs.json", DOCS / "bench.json"
    try:
        runs = json.loads(runs_path.read_text(encoding="utf-8")) if runs_path.exists() else {}
        runs["about"] = ABOUT
        for name, read in READERS.items():
            if (scratch / f"{name}.out").exists():
                runs[name] = read(scratch)
        bench = None
        if (scratch / "bench.out").exists():
            bench = {"record": record(scratch, "bench"), **suite_json(scratch, "bench")}
    except (Unreadable, OSError, json.JSONDecodeError, KeyError) as error:
        raise SystemExit(f"perf_record.py: nothing written: {error}") from error
    runs_path.write_text(json.dumps(runs, indent=1) + "\n", encoding="utf-8")
    if bench is not None:
        bench_path.write_text(json.dumps(bench, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
