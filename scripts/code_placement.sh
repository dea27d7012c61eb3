#!/usr/bin/env bash
# Whether it matters where the linker puts the passes' code. For g++ and
# clang++ in turn, a release build of this tree (every option spelled out,
# in build-placement-<compiler>/) makes bench/placement's harness once per
# code shift (0 to 60 bytes in steps of 4), each linking the program's two
# passes and the plain build's copies of their loops after that shift. Each
# harness times them, and the program's passes built without their
# alignment, on 2^27 elements on one pinned core; the rounds
# run every shift of both compilers in turn, so that a busy spell on the
# machine falls on all of them alike, and each figure is the median over
# the rounds. Writes the figures to docs/placement.json (which the
# performance tables read), with the record scripts/run_record.py makes of
# the tree as the script found it, and prints, per compiler and pass, each
# build's fastest and slowest figure across the shifts.
#   scripts/code_placement.sh [rounds] [output]   (default 3, docs/placement.json)
# Environment: SPANS_PLACEMENT_CORE, the core to pin to (default the last).
# Needs about 2.5 GB of memory; takes about 4 to 5 minutes a round here,
# after the two builds.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
output=${2:-docs/placement.json}
core=${SPANS_PLACEMENT_CORE:-$(($(nproc) - 1))}
elements=134217728
shifts=$(seq 0 4 60)
compilers=(g++ clang++)

record=$(python3 scripts/run_record.py "scripts/code_placement.sh $rounds")
targets=()
for shift in $shifts; do targets+=("code-placement-$shift"); done
for compiler in "${compilers[@]}"; do
  build=build-placement-${compiler%++}
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Release \
    -DSPANS_NATIVE=ON -DSPANS_HUGE_PAGES=ON -DSPANS_SANITIZE=OFF -DSPANS_WERROR=OFF \
    -DSPANS_BUILD_TESTS=OFF -DSPANS_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null
done

figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
for ((round = 1; round <= rounds; round++)); do
  for shift in $shifts; do
    for compiler in "${compilers[@]}"; do
      taskset -c "$core" "build-placement-${compiler%++}/bench/placement/code-placement-$shift" \
        "$elements" 1 | sed "s/^/$compiler $shift /" >>"$figures"
    done
  done
  echo "round $round of $rounds done" >&2
done

python3 - "$figures" "$output" "$record" "$elements" "$rounds" "$core" <<'PY'
import json, statistics, sys
figures, output, record, elements, rounds, core = sys.argv[1:]
record = json.loads(record)
runs = {}
for line in open(figures):
    compiler, shift, build, name, ns = line.split()
    runs.setdefault((compiler, build, name, int(shift)), []).append(float(ns))
rows = [{"compiler": c, "build": b, "pass": p, "offset": o, "ns_per_element": round(statistics.median(v), 3)}
        for (c, b, p, o), v in sorted(runs.items())]
record.update({"elements": int(elements), "repetitions": int(rounds), "core": int(core), "rows": rows})
with open(output, "w") as f:
    json.dump(record, f, indent=1)
    f.write("\n")
print(f"{record['revision']}{' (uncommitted changes)' if record['dirty'] else ''}, {record['cpu']}, 2^27 elements, "
      f"medians of {rounds} rounds, ns per element, fastest and slowest of 16 shifts:")
for c in ("g++", "clang++"):
    for p in ("backward", "stack"):
        line = f"{c:8} {p:9}"
        for b in ("program", "unaligned", "plain"):
            v = [r["ns_per_element"] for r in rows if (r["compiler"], r["build"], r["pass"]) == (c, b, p)]
            line += f"  {b} {min(v):.3f}..{max(v):.3f} ({max(v) / min(v):.3f})"
        prog = max(r["ns_per_element"] for r in rows if (r["compiler"], r["build"], r["pass"]) == (c, "program", p))
        plain = min(r["ns_per_element"] for r in rows if (r["compiler"], r["build"], r["pass"]) == (c, "plain", p))
        print(line + f"  program slowest / plain fastest {prog / plain:.3f}")
PY
