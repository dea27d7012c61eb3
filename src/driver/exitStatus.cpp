#include "driver/exitStatus.h"

#include "messages/exitStatuses.h"
#include "messages/messagePrefix.h"

namespace spans {

int exitStatus(runEnd end) {
  // No default: a way to end a run that has no case here is a -Wswitch
  // warning, an error under SPANS_WERROR.
  switch (end) {
    case runEnd::passesAgree:
      return kStatusNormalRun;
    case runEnd::memoryRefused:
    case runEnd::reportLost:
      return kStatusCannotRun;
    case runEnd::passesDisagree:
      return kStatusPassesDisagree;
  }
  return kStatusCannotRun;  // only a value cast from outside the enumeration comes here
}

int finishRun(const runOutcome& outcome, std::FILE* err) {
  if (!outcome.line.empty()) {
    std::fprintf(err, "%s%s\n", kMessagePrefix, outcome.line.c_str());
  }
  return exitStatus(outcome.end);
}

}  // namespace spans
