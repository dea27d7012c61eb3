#!/usr/bin/env bash
# The program's own input line as a user meets it, in a run of its own: the
# program run alone the given number of times, each only to its first
# line (the input's figure, printed as it arrives) and ended there, since
# the passes after it are timed elsewhere. Each run needs the run's memory
# (README.md), the runs one after another.
#   scripts/program_input.sh BINARY RUNS
set -euo pipefail
if (($# != 2)) || ! [[ $2 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/program_input.sh BINARY RUNS" >&2
  exit 2
fi
for ((r = 1; r <= $2; r++)); do
  coproc program { exec "$1"; }
  pid=$program_PID
  line=
  IFS= read -r line <&"${program[0]}" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [[ -z $line ]]; then
    echo "program_input.sh: $1 printed no line" >&2
    exit 1
  fi
  echo "$line"
done
