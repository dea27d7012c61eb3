#!/usr/bin/env bash
# Whole-run comparison: the program as shipped (Release, the project's
# default options, built in build-compare/) against the same run written
# the straightforward way (bench/baseline/plainRun.cpp: -O2, rand() per
# element, malloc'd arrays first touched inside the phases, ordinary
# pages), run alternately so that both see the same machine. For each
# run: wall time and peak memory (GNU time), the three figures, and the
# time before the first clock reading (when the first line arrived, less
# the figure on it). Then the medians.
# Needs a full run's memory (README.md) per run; the runs never overlap.
#   scripts/compare_whole_run.sh [pairs]   (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-3}

# A build of its own with every option spelled out, so that the figures
# never depend on whatever a developer last configured in build/.
build=build-compare
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSPANS_NATIVE=ON -DSPANS_HUGE_PAGES=ON \
  -DSPANS_SANITIZE=OFF -DSPANS_WERROR=OFF -DSPANS_BUILD_TESTS=OFF -DSPANS_BUILD_BENCHMARKS=ON \
  >/dev/null
cmake --build "$build" -j "$(nproc)" --target temperature-spans plain-temperature-spans >/dev/null
results=$(mktemp)
trap 'rm -f "$results"' EXIT

run() {  # label binary
  local timing lines start
  timing=$(mktemp)
  lines=$(mktemp)
  start=$EPOCHREALTIME
  # stdbuf: the plain build does not flush its lines, and the arrival of
  # the first one is what tells the time before its first clock reading.
  /usr/bin/time -v -o "$timing" stdbuf -oL "$2" |
    while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done >"$lines"
  awk -v label="$1" -v start="$start" -v timing="$timing" '
    BEGIN {
      while ((getline t < timing) > 0) {
        if (t ~ /Elapsed \(wall clock\)/) {
          sub(/.*: /, "", t); n = split(t, p, ":"); wall = 0
          for (i = 1; i <= n; i++) wall = wall * 60 + p[i]
        }
        if (t ~ /Maximum resident set size/) { sub(/.*: /, "", t); peak = t }
      }
    }
    { arrival[NR] = $1; figure = $NF; sub(/s$/, "", figure); fig[NR] = figure }
    END {
      before = arrival[1] - start - fig[1]
      printf "%-6s wall %7.2f s  peak %9d KiB  input %8.3f s  backward %8.3f s  stack %8.3f s  before clock %6.3f s\n",
        label, wall, peak, fig[1], fig[2], fig[3], before
      printf "%s %f %d %f %f %f %f\n", label, wall, peak, fig[1], fig[2], fig[3], before >> "/dev/stderr"
    }' "$lines" 2>>"$results"
  rm -f "$timing" "$lines"
}

for ((pair = 1; pair <= pairs; pair++)); do
  run plain "$build/bench/baseline/plain-temperature-spans"
  run tuned "$build/src/temperature-spans"
done

echo "medians over $pairs pairs:"
awk '
  function median(label, column,   values, n, i, j, t) {
    n = 0
    for (i = 1; i <= rows; i++) if (lab[i] == label) values[++n] = col[i, column]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  { rows++; lab[rows] = $1; for (c = 2; c <= 7; c++) col[rows, c] = $c
    if ($1 == "tuned") { pairs++; ratio[pairs] = $2 / prevWall } else prevWall = $2 }
  END {
    for (l = 0; l < 2; l++) {
      label = l ? "tuned" : "plain"
      printf "%-6s wall %7.2f s  peak %9d KiB  input %8.3f s  backward %8.3f s  stack %8.3f s  before clock %6.3f s\n",
        label, median(label, 2), median(label, 3), median(label, 4), median(label, 5), median(label, 6), median(label, 7)
    }
    line = "wall ratio tuned / plain, pair by pair:"
    for (i = 1; i <= pairs; i++) { line = line sprintf(" %.2f", ratio[i]); r[i] = ratio[i] }
    for (i = 1; i <= pairs; i++) for (j = i + 1; j <= pairs; j++) if (r[j] < r[i]) { t = r[i]; r[i] = r[j]; r[j] = t }
    m = pairs % 2 ? r[(pairs + 1) / 2] : (r[pairs / 2] + r[pairs / 2 + 1]) / 2
    print line sprintf("; median %.2f", m)
    printf "peak memory tuned / plain (medians): %.4f\n", median("tuned", 3) / median("plain", 3)
  }' "$results"
