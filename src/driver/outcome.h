#pragma once

#include <string>

#include "driver/arrays.h"

namespace spans {

// How a run ended. exitStatus.h gives each its status.
enum class runEnd {
  passesAgree,     // three lines, then equal checksums of the two passes' results
  memoryRefused,   // the memory cannot be had; nothing was measured, no line reported
  reportLost,      // a report line could not be written; no later phase ran
  passesDisagree,  // three lines, then different checksums
};

// What a run (runBenchmark) or its measured part (runPhases) gives back.
struct runOutcome {
  runEnd end;
  std::string line;   // what went wrong, one line without the program's prefix;
                      // empty for passesAgree
  spanArrays arrays;  // the run's arrays, still held; null when refused
};

}  // namespace spans
