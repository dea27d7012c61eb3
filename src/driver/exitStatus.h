#pragma once

#include <cstdio>

#include "driver/outcome.h"

namespace spans {

// The status `main` returns for a run that ended as `end`, from
// messages/exitStatuses.h, which also holds the stack module's own:
// kStatusNormalRun when the passes agree, kStatusPassesDisagree when not,
// and kStatusCannotRun for both a refused memory and a lost report.
// Constant time.
int exitStatus(runEnd end);

// Ends a run's reporting: writes the outcome's line, if any, to err as
// "temperature-spans: <line>\n", and returns exitStatus(outcome.end) for
// `main` to return. Cost: at most one formatted write.
int finishRun(const runOutcome& outcome, std::FILE* err);

}  // namespace spans
