#include "driver/exitStatus.h"

#include "memory/messagePrefix.h"

int exitStatus(runEnd end) {
  for (const exitRow& row : kExitTable) {
    if (row.end == end) return row.status;
  }
  return 1;  // not reached: every end has a row, and tests check that
}

int finishRun(const runOutcome& outcome, std::FILE* err) {
  if (!outcome.line.empty()) {
    std::fprintf(err, "%s%s\n", kMessagePrefix, outcome.line.c_str());
  }
  return exitStatus(outcome.end);
}
