#pragma once

#include <cstdio>

#include "driver/outcome.h"

// The status `main` returns for a run that ended as `end`: 0 for a normal
// run, another for each failure (one case per end, in exitStatus.cpp).
// These and the stack module's own (stackF.h), which end the process
// before a run returns, are all the statuses the program has. Constant time.
int exitStatus(runEnd end);

// Ends a run's reporting: writes the outcome's line, if any, to err as
// "temperature-spans: <line>\n", and returns exitStatus(outcome.end) for
// `main` to return. Cost: at most one formatted write.
int finishRun(const runOutcome& outcome, std::FILE* err);
