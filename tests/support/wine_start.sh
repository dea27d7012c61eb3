#!/usr/bin/env bash
# The Windows build's emulator (CMAKE_CROSSCOMPILING_EMULATOR of the
# windows preset): runs one test program under wine, as `wine` alone would,
# and tells wine failing to start a process apart from the program failing.
#
# About one start in ten thousand, a process dies in wine before its
# program runs: ntdll's setup of the first thread cannot map the shared
# user data page at its fixed address, and wine exits with status 1. This
# Debian wine64 8.0 has no wine64-preloader, which would keep that page free
# of the process's own mappings. It happens to the test program itself and
# to the processes a test starts (death tests, fresh-process tests), whose
# parent then fails without a verdict. wine says so only on its err:virtual
# channel, which the preset's WINEDEBUG keeps on, and into the standard
# error the test's processes share. A run whose standard error carries that
# line is reported as such, as a skipped test (the tests'
# SKIP_REGULAR_EXPRESSION matches the line), and is never run again.
set -u

err=$(mktemp)
status=$(mktemp)
trap 'rm -f "$err" "$status"' EXIT
# Standard error passes through as it comes, copied for the check below.
{ { wine "$@"; echo $? >"$status"; } 2>&1 1>&3 | tee "$err" >&2; } 3>&1

code=$(<"$status")
failed=$(grep -m 1 "failed to map the shared user data" "$err")
if [[ -n $failed ]]; then
  echo "[  SKIPPED ] wine did not start a process of ${1##*/} ${*:2}: ${failed#*:virtual:}"
elif ((code != 0)); then
  # wine's other early ends (a signal, a status passed on from a wineserver
  # that failed to start, an ERR on a channel the preset silences) leave
  # nothing of their own on either stream, and a program killed early loses
  # what its C runtime had buffered: this line names at least how it ended.
  if ((code > 128)); then
    how="was killed by signal $((code - 128)) (SIG$(kill -l $((code - 128)) 2>/dev/null))"
  else
    how="ended with status $code"
  fi
  echo "wine_start.sh: ${1##*/}${2:+ ${*:2}} $how" >&2
fi
exit "$code"
