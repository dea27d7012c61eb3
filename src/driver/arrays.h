#pragma once

#include <cstdint>

#include "driver/memoryCheck.h"

// The run's two arrays of n 32-bit integers: the temperatures and the span
// counts computed from them.
struct spanArrays {
  std::int32_t* arr;
  std::int32_t* result;
  std::int32_t n;
};

// Makes everything the run will need, so that nothing fails once the clock
// has started: checks that the machine can give the memory now
// (refuseUnlessMemoryFor, with `limits`), allocates both arrays of
// elementBytes(n) each, makes sure the stack pass's block of n entries can
// be had alongside them (blockAvailable), and commits every page of both
// arrays with commitWorkers() threads (commitBlock), all joined before it
// returns. Precondition: n >= 0. Failure ends the process with status 1 and
// one line on standard error, before anything is written to standard output:
// the memory check's line, before anything is allocated, or
//   "temperature-spans: cannot allocate <what>: <bytes> bytes"
// for the temperature array, the result array or the stack block.
// Cost: ~17 GB of page faults and zeroing at full size, shared among the
// workers.
spanArrays allocateArrays(std::int32_t n, memoryLimitsSource limits = machineMemoryLimits);

// Releases both arrays. The program itself leaves them to process exit;
// tests and benchmarks that make many call this.
void releaseArrays(spanArrays arrays);
