#!/usr/bin/env bash
# The Windows build's emulator (CMAKE_CROSSCOMPILING_EMULATOR of the
# windows preset): runs one test program under wine, as `wine` alone would,
# and tells wine failing to start it apart from the program failing.
#
# About one start in ten thousand, wine exits with status 1 before the
# program runs: ntdll's setup of the first thread cannot map the shared
# user data page at its fixed address ("failed to map the shared user
# data", shown with WINEDEBUG=err+all), as Debian's wine64 8.0 has no
# wine64-preloader to keep that page free of the process's own mappings.
# Under WINEDEBUG=-all, as the preset sets, it says nothing. Every program
# run here is a GoogleTest program, whose first line is on standard output
# before it does anything else. So status 1 with nothing on standard
# output is wine's failure: reported as such, as a skipped test (the tests'
# SKIP_REGULAR_EXPRESSION matches the line), and never run again.
set -u

out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine "$@" | tee "$out"
status=${PIPESTATUS[0]}

if ((status == 1)) && [[ ! -s $out ]]; then
  echo "[  SKIPPED ] wine did not start ${1##*/} ${*:2}: wine exited with status 1 before the program" \
    "wrote a line (wine's failure to map the shared user data page; WINEDEBUG=err+all shows it)"
fi
exit "$status"
