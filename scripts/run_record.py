#!/usr/bin/env python3
"""Prints, as one line of JSON, what each data file under docs/ records of
the run that made it, so that every table on docs/performance.md can name
its revision and its command:

    revision  git rev-parse --short HEAD
    dirty     whether the tree had changes not committed outside docs/
              (tracked or untracked; the ignored build directories left
              out), where the run's own data is written
    cpu       the CPU's model name, family and model, and the widest vector
              extension it has: AVX-512 (F and BW, as the 16-lane steps
              need), else AVX2, else neither
    date      the day, UTC
    command   the command given, as one line

    python3 scripts/run_record.py COMMAND...
"""

import datetime
import json
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def git(*args):
    return subprocess.run(["git", "-C", str(ROOT), *args], check=True, capture_output=True,
                          text=True).stdout


def cpu(cpuinfo="/proc/cpuinfo"):
    """'<model name> (family F, model M), <extension>' from the first
    processor's lines; 'unknown' where the file cannot be read."""
    try:
        text = Path(cpuinfo).read_text(encoding="utf-8", errors="replace")
    except OSError:
        return "unknown"
    fields = {}
    for line in text.split("\n\n")[0].splitlines():
        key, _, value = line.partition(":")
        fields[key.strip()] = value.strip()
    flags = set(fields.get("flags", "").split())
    if {"avx512f", "avx512bw"} <= flags:
        extension = "AVX-512"
    elif "avx2" in flags:
        extension = "AVX2"
    else:
        extension = "neither AVX2 nor AVX-512"
    model = fields.get("model name", "unknown")
    if "cpu family" in fields and "model" in fields:
        model += f" (family {fields['cpu family']}, model {fields['model']})"
    return f"{model}, {extension}"


def record(command):
    changes = git("status", "--porcelain", "--untracked-files=all", "--", ".", ":(exclude)docs")
    return {
        "revision": git("rev-parse", "--short", "HEAD").strip(),
        "dirty": bool(changes.strip()),
        "cpu": cpu(),
        "date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d"),
        "command": command,
    }


def main():
    if len(sys.argv) < 2:
        raise SystemExit("usage: run_record.py COMMAND...")
    print(json.dumps(record(" ".join(sys.argv[1:]))))


if __name__ == "__main__":
    main()
