#!/usr/bin/env bash
# Whole-run wall time and peak memory of the program as built (Release,
# huge pages) against a plain -O2 build with ordinary 4 KiB pages, run
# alternately so that both see the same machine. Needs ~17.2 GB per run;
# the runs never overlap.
#   scripts/compare_whole_run.sh [pairs]   (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-3}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target temperature-spans >/dev/null
cmake -S . -B build-plain -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
  -DSPANS_HUGE_PAGES=OFF -DSPANS_BUILD_TESTS=OFF -DSPANS_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-plain -j "$(nproc)" --target temperature-spans >/dev/null

measure() {  # label binary
  local log
  log=$(mktemp)
  /usr/bin/time -v "$2" >"$log.out" 2>"$log"
  printf '%-6s wall %8.2f s  peak %9d KiB | %s\n' "$1" \
    "$(awk -F': ' '/Elapsed/ {n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s}' "$log")" \
    "$(awk -F': ' '/Maximum resident/ {print $2}' "$log")" \
    "$(tr '\n' ' ' <"$log.out")"
  rm -f "$log" "$log.out"
}

for ((pair = 1; pair <= pairs; pair++)); do
  measure plain build-plain/src/temperature-spans
  measure tuned build/src/temperature-spans
done
