#include "driver/exitStatus.h"

#include "messages/messagePrefix.h"

int exitStatus(runEnd end) {
  // No default: a way to end a run that has no case here is a -Wswitch
  // warning, an error under SPANS_WERROR.
  switch (end) {
    case runEnd::passesAgree:
      return 0;
    case runEnd::memoryRefused:
    case runEnd::reportLost:
      return 1;
    case runEnd::passesDisagree:
      return 4;
  }
  return 1;  // only a value cast from outside the enumeration comes here
}

int finishRun(const runOutcome& outcome, std::FILE* err) {
  if (!outcome.line.empty()) {
    std::fprintf(err, "%s%s\n", kMessagePrefix, outcome.line.c_str());
  }
  return exitStatus(outcome.end);
}
