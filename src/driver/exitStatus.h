#pragma once

#include <cstdio>

#include "driver/outcome.h"

// The program's exit statuses, one row per way a run ends (the README's
// table). The stack module's own exits (2 for overflow, 3 for underflow, 1
// when its block cannot be had) end the process before any of these.
struct exitRow {
  runEnd end;
  int status;
};
inline constexpr exitRow kExitTable[] = {
    {runEnd::passesAgree, 0},
    {runEnd::memoryRefused, 1},
    {runEnd::reportLost, 1},
    {runEnd::passesDisagree, 4},
};

// The status kExitTable gives `end`. Constant time.
int exitStatus(runEnd end);

// Ends a run's reporting: writes the outcome's line, if any, to err as
// "temperature-spans: <line>\n", and returns the status for `main` to
// return. Cost: at most one formatted write.
int finishRun(const runOutcome& outcome, std::FILE* err);
