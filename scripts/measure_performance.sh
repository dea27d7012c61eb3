#!/usr/bin/env bash
# Makes every table of docs/performance.md, and its growth plot, from runs
# of this tree: builds what the runs need (scripts/measure_build.sh, every
# option spelled out, in build-compare/; the placement step makes its own
# g++ and clang++ builds), then runs each measurement, each
# full-size or timing step alone under the machine's heavy lock:
#   whole_run    the program against the plain build, five alternating
#                pairs (compare_whole_run.sh, which takes the lock per pair);
#   input        at the run's full size, in one sitting: the program's own
#                input line in runs of its own (scripts/program_input.sh),
#                one fill into arrays fresh from their prefault, as the
#                program fills its own (fill-timing), and one core's store
#                limit, memset of a fresh block of one array's size
#                (store-limit);
#   fill_models  the stand-in generators' fills past the caches beside
#                memset (fill_models_bench);
#   bench        the benchmark suite's growth and checksum rows (spans_bench);
#   placement    where the code lands ($placement below, which writes its
#                own data file under docs/), where that script is in the tree.
# Every step's output is kept aside until all have run; only then are
# docs/runs.json and docs/bench.json written (scripts/perf_record.py), each
# record with its revision, CPU, date and command (scripts/run_record.py),
# and the tables (scripts/perf_tables.py) and docs/growth.png
# (scripts/plot_growth.py, gnuplot) made from them. A step that fails ends
# the script with docs/runs.json and docs/bench.json as they were, and so
# does a change to the tree outside docs/ while it runs; the placement step
# writes docs/placement.json itself as it ends. Steps named on the command line run
# alone, the other records left as they are: for a step measured again.
# Needs the run's memory (README.md) and, all steps, about 25 minutes on the
# machine docs/performance.md names (the placement step about ten, the
# whole-run pairs about twelve), plus whatever time others hold the lock.
#   scripts/measure_performance.sh [whole_run|input|fill_models|bench|placement]...
set -euo pipefail
cd "$(dirname "$0")/.."
steps=(whole_run input fill_models bench placement)
for wanted in "$@"; do
  if ! [[ " ${steps[*]} " == *" $wanted "* ]]; then
    echo "usage: scripts/measure_performance.sh [$(IFS='|' && echo "${steps[*]}")]..." >&2
    exit 2
  fi
done
chosen=" ${*:-${steps[*]}} "
runs() { [[ $chosen == *" $1 "* ]]; }
lock=/tmp/spans-heavy.lock
build=build-compare
placement=scripts/code_placement.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
started=$SECONDS
# The tree the build and every step see; a commit or a change outside
# docs/ meanwhile would leave records that name a tree the figures are
# not of, so the data is then not written.
tree() { git rev-parse HEAD && git status --porcelain --untracked-files=all -- . ':(exclude)docs'; }
before=$(tree)

say() { printf '%s [%4d s] %s\n' "$(date +%T)" $((SECONDS - started)) "$*" >&2; }

# The lock on an open file, so that one sitting of several steps can hold
# it throughout; the commands started meanwhile inherit the open file, and
# a script that opens the lock file again gets a lock of its own.
exec 9>>"$lock"
hold() { flock 9; }
release() { flock -u 9; }

# Runs one step's command line as recorded, its record taken first (the
# tree as the command found it), its output kept as NAME.out.
step() {  # name command-line
  say "$1: $2"
  python3 scripts/run_record.py "$2" >"$scratch/$1.record"
  bash -c "$2" >"$scratch/$1.out"
}

say "building in $build/"
scripts/measure_build.sh "$build" temperature-spans plain-temperature-spans spans_bench \
  fill_models_bench store-limit fill-timing
python3 scripts/run_record.py "scripts/measure_performance.sh${*:+ $*}" >"$scratch/machine.record"
echo "CMake Release ($(sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:STRING=//p' "$build/CMakeCache.txt")" \
  "-march=native), huge pages asked for" >"$scratch/machine.out"

if runs whole_run; then
  # The script takes the lock per pair itself, so that others may have it
  # between pairs.
  step whole_run "scripts/compare_whole_run.sh --lock $lock --json - 5"
fi
if runs input; then
  hold
  step program_input "scripts/program_input.sh $build/src/temperature-spans 5"
  step input_fill "$build/bench/fill-timing 2147483647 5 fill"
  step store_limit "$build/bench/store-limit 5"
  release
fi
if runs fill_models; then
  hold
  step fill_models "$build/bench/fill_models_bench \
--benchmark_filter='^BM_(FillStandIn/[A-Za-z]+|MemsetFresh)/67108864/' --benchmark_min_time=0.2 \
--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json"
  release
fi
if runs bench; then
  hold
  step bench "$build/bench/spans_bench \
--benchmark_filter='^BM_(FillRandom|RandLoop|Memset|Checksum|Pass)/' --benchmark_min_time=0.3 \
--benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=json"
  release
fi
# One step under the lock, which the script must not take again itself.
if ! runs placement; then
  :
elif [[ -x $placement ]]; then
  say "placement: $placement"
  hold
  "$placement" >&2
  release
else
  say "placement: $placement is not in the tree; its data left as it is"
fi

if [[ $(tree) != "$before" ]]; then
  say "the tree changed outside docs/ during the run: nothing written"
  exit 1
fi
say "writing the records measured into docs/runs.json and docs/bench.json"
python3 scripts/perf_record.py "$scratch"
python3 scripts/perf_tables.py
python3 scripts/plot_growth.py docs/bench.json docs/growth.png
say "done: docs/performance.md, docs/growth.png and their data"
