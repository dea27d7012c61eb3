#!/usr/bin/env bash
# Whole-run comparison: the program as shipped (scripts/measure_build.sh's
# build in build-compare/) against the same run written the
# straightforward way (bench/baseline/plainRun.cpp: -O2, rand() per
# element, malloc'd arrays first touched inside the phases, ordinary
# pages), run alternately so that both see the same machine. For each
# run: wall time and peak memory (GNU time), the three figures, and the
# time before the first clock reading (when the first line arrived, less
# the figure on it). Then each build's medians, and for each phase and the
# wall time the median of the pairs' ratios tuned / plain.
# Needs a full run's memory (README.md) per run; the runs never overlap.
#   scripts/compare_whole_run.sh [--lock FILE] [--json FILE] [pairs]   (default 3)
# --lock FILE  takes flock FILE around each pair, and only then
# --json FILE  writes every run, the medians and the ratios as JSON, with
#              the record scripts/run_record.py makes; FILE - is standard
#              output, the lines above then going to standard error
set -euo pipefail
cd "$(dirname "$0")/.."
command="scripts/compare_whole_run.sh${*:+ $*}"
lock= json=
while (($#)); do
  case $1 in
    --lock) lock=$2; shift 2 ;;
    --json) json=$2; shift 2 ;;
    *) break ;;
  esac
done
pairs=${1:-3}
if ! [[ $pairs =~ ^[1-9][0-9]*$ ]] || (($# > 1)); then
  echo "usage: scripts/compare_whole_run.sh [--lock FILE] [--json FILE] [pairs]" >&2
  exit 2
fi
case $json in
  -) exec 3>&1 1>&2 ;;
  '') exec 3>/dev/null ;;
  *) exec 3>"$json" ;;
esac

# The tree as the build finds it, before anything can change it.
record=$(python3 scripts/run_record.py "$command")
build=build-compare
scripts/measure_build.sh "$build" temperature-spans plain-temperature-spans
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
      printf "%s %.2f %d %s %s %s %.3f\n", label, wall, peak, fig[1], fig[2], fig[3], before >> "/dev/stderr"
    }' "$lines" 2>>"$results"
  rm -f "$timing" "$lines"
}

if [[ -n $lock ]]; then exec 9>>"$lock"; fi
for ((p = 1; p <= pairs; p++)); do
  # The lock on the open file, so that the runs, which are this shell's
  # functions, hold it; released between pairs for others waiting on it.
  if [[ -n $lock ]]; then flock 9; fi
  run plain "$build/bench/baseline/plain-temperature-spans"
  run tuned "$build/src/temperature-spans"
  if [[ -n $lock ]]; then flock -u 9; fi
done

echo "medians over $pairs pairs:"
RECORD=$record awk -v json=/dev/fd/3 '
  function sorted_median(values, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  function median(label, column,   values, n, i) {
    n = 0
    for (i = 1; i <= rows; i++) if (lab[i] == label) values[++n] = col[i, column]
    return sorted_median(values, n)
  }
  # The median over the pairs of tuned / plain in one column.
  function ratio_median(column,   values, i) {
    for (i = 1; i <= pairs; i++) values[i] = col[tunedRow[i], column] / col[plainRow[i], column]
    return sorted_median(values, pairs)
  }
  { rows++; lab[rows] = $1; for (c = 2; c <= 7; c++) col[rows, c] = $c
    if ($1 == "tuned") { pairs++; tunedRow[pairs] = rows; plainRow[pairs] = rows - 1 } }
  END {
    split("wall peak_kib input backward stack before_clock", key, " ")
    for (l = 0; l < 2; l++) {
      label = l ? "tuned" : "plain"
      printf "%-6s wall %7.2f s  peak %9d KiB  input %8.3f s  backward %8.3f s  stack %8.3f s  before clock %6.3f s\n",
        label, median(label, 2), median(label, 3), median(label, 4), median(label, 5), median(label, 6), median(label, 7)
    }
    line = "wall ratio tuned / plain, pair by pair:"
    for (i = 1; i <= pairs; i++) line = line sprintf(" %.2f", col[tunedRow[i], 2] / col[plainRow[i], 2])
    print line sprintf("; median %.2f", ratio_median(2))
    printf "ratio tuned / plain, median of the pairs: input %.4f  backward %.4f  stack %.4f  wall %.4f\n",
      ratio_median(4), ratio_median(5), ratio_median(6), ratio_median(2)
    printf "peak memory tuned / plain (medians): %.4f\n", median("tuned", 3) / median("plain", 3)

    printf "{\"record\": %s,\n \"pairs\": %d,\n \"runs\": [", ENVIRON["RECORD"], pairs > json
    for (i = 1; i <= rows; i++) {
      printf "%s\n  {\"pair\": %d, \"build\": \"%s\"", (i > 1 ? "," : ""), int((i + 1) / 2), lab[i] > json
      for (c = 2; c <= 7; c++) printf ", \"%s\": %s", key[c - 1], col[i, c] > json
      printf "}" > json
    }
    printf "],\n \"medians\": {" > json
    for (l = 0; l < 2; l++) {
      label = l ? "tuned" : "plain"
      printf "%s\"%s\": {", (l ? ", " : ""), label > json
      for (c = 2; c <= 7; c++) printf "%s\"%s\": %.6f", (c > 2 ? ", " : ""), key[c - 1], median(label, c) > json
      printf "}" > json
    }
    printf "},\n \"ratio_medians\": {\"input\": %.4f, \"backward\": %.4f, \"stack\": %.4f, \"wall\": %.4f}}\n",
      ratio_median(4), ratio_median(5), ratio_median(6), ratio_median(2) > json
  }' "$results"
