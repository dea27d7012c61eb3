#!/usr/bin/env bash
# The build every measurement on docs/performance.md runs: Release with g++
# and the project's default options, each spelled out, in a directory of
# its own, so that no figure depends on whatever a developer last
# configured in build/. Builds the targets given, at most 6 jobs at a time
# (others measure on this machine).
#   scripts/measure_build.sh DIR TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 2)); then
  echo "usage: scripts/measure_build.sh DIR TARGET..." >&2
  exit 2
fi
dir=$1
shift
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DSPANS_NATIVE=ON -DSPANS_HUGE_PAGES=ON -DSPANS_COPY_HEADERS=OFF \
  -DSPANS_SANITIZE=OFF -DSPANS_TSAN=OFF -DSPANS_FUZZ=OFF -DSPANS_WERROR=OFF \
  -DSPANS_BUILD_TESTS=OFF -DSPANS_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$dir" -j 6 --target "$@" >/dev/null
