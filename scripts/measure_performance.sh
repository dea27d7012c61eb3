#!/usr/bin/env bash
# Makes every table of docs/performance.md, and its growth plot, from runs
# of this tree: builds what the runs need (scripts/measure_build.sh, every
# option spelled out, in build-compare/), then runs each measurement, each
# full-size or timing step alone under the machine's heavy lock:
#   the whole run against the plain build, five pairs (compare_whole_run.sh,
#     which takes the lock per pair);
#   the input at full size: one fill into arrays fresh from their prefault,
#     as the program fills its own (fill-timing), and one core's store
#     limit, memset of a fresh block of one array's size (store-limit);
#   the stand-in generators' fills past the caches beside memset
#     (fill_models_bench);
#   the benchmark suite's growth and checksum rows (spans_bench);
#   where the code lands ($placement below, which writes its own data file
#     under docs/), where that script is in the tree.
# Every step's output is kept aside until all have run; only then are
# docs/runs.json and docs/bench.json written (scripts/perf_record.py), each
# record with its revision, CPU, date and command (scripts/run_record.py),
# and the tables (scripts/perf_tables.py) and docs/growth.png
# (scripts/plot_growth.py, gnuplot) made from them. A step that fails ends
# the script with the data files as they were.
# Needs the run's memory (README.md) and about 20 to 25 minutes on the
# machine docs/performance.md names, the placement step about a third of
# it, plus whatever time others hold the lock.
#   scripts/measure_performance.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if (($#)); then
  echo "usage: scripts/measure_performance.sh" >&2
  exit 2
fi
lock=/tmp/spans-heavy.lock
build=build-compare
placement=scripts/code_placement.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
started=$SECONDS

say() { printf '%s [%4d s] %s\n' "$(date +%T)" $((SECONDS - started)) "$*" >&2; }

# Runs one step's command line as recorded, its record taken first (the
# tree as the command found it), its output kept as NAME.out.
step() {  # name heavy|light command-line
  local name=$1 weight=$2 command=$3
  say "$name: $command"
  python3 scripts/run_record.py "$command" >"$scratch/$name.record"
  if [[ $weight == heavy ]]; then
    flock "$lock" bash -c "$command" >"$scratch/$name.out"
  else
    bash -c "$command" >"$scratch/$name.out"
  fi
}

say "building in $build/"
scripts/measure_build.sh "$build" temperature-spans plain-temperature-spans spans_bench \
  fill_models_bench store-limit fill-timing
python3 scripts/run_record.py scripts/measure_performance.sh >"$scratch/machine.record"
echo "CMake Release ($(sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:STRING=//p' "$build/CMakeCache.txt")" \
  "-march=native), huge pages asked for" >"$scratch/machine.out"

# The script takes the lock per pair itself, so that others may have it
# between pairs.
step whole_run light "scripts/compare_whole_run.sh --lock $lock --json - 5"
step input_fill heavy "$build/bench/fill-timing 2147483647 5 fill"
step store_limit heavy "$build/bench/store-limit 5"
step fill_models heavy "$build/bench/fill_models_bench \
--benchmark_filter='^BM_(FillStandIn/[A-Za-z]+|MemsetFresh)/67108864/' --benchmark_min_time=0.2 \
--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json"
step bench heavy "$build/bench/spans_bench \
--benchmark_filter='^BM_(FillRandom|RandLoop|Memset|Checksum|Pass)/' --benchmark_min_time=0.3 \
--benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=json"
# One step under the lock, which the script must not take again itself.
if [[ -x $placement ]]; then
  say "placement: $placement"
  flock "$lock" "$placement" >&2
else
  say "placement: $placement is not in the tree; its data left as it is"
fi

say "writing docs/runs.json and docs/bench.json"
python3 scripts/perf_record.py "$scratch"
python3 scripts/perf_tables.py
python3 scripts/plot_growth.py docs/bench.json docs/growth.png
say "done: docs/performance.md, docs/growth.png and their data"
