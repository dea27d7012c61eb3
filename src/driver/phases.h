#pragma once

#include <cstdint>
#include <cstdio>

#include "driver/arrays.h"
#include "passes/temperature.h"

// The run's element count: the largest 32-bit signed integer.
inline constexpr std::int32_t kElementCount = 2147483647;

// The two passes the run times against each other. The program always runs
// the real ones; tests put in wrong ones to see that the run notices.
using spanPass = void (*)(const std::int32_t* arr, std::int32_t n, std::int32_t* result);
struct spanPasses {
  spanPass backward;  // timed as "Neoptimizovano vrijeme"
  spanPass stacked;   // timed as "Optimizovano vrijeme"
};
inline constexpr spanPasses kProgramPasses{temperatureUnoptimized, temperatureOptimized};

// Runs the three measured phases on the arrays in order: fillRandom on arr,
// then passes.backward and passes.stacked, each into result. Each phase is
// bracketed by two wall-clock readings with nothing else between them, and
// after the second reading one line goes to out (reportPhase: flushed; a
// lost line ends the process with status 1 at once):
//   "Potrebno za ulaz: %lfs\n"
//   "Neoptimizovano vrijeme: %lfs\n"
//   "Optimizovano vrijeme: %lfs\n"
// After each pass's line, outside its measurement, the result array's
// checksum is taken; after the backward scan's, in the same sweep, every
// element is set to kUnwritten, so that a pass that leaves elements
// unwritten changes its own checksum. When the two differ, after the third
// line: prints
// "temperature-spans: the two passes disagree (checksums <a> and <b>)" on
// standard error and ends the process with status 4.
// Precondition: arrays come from allocateArrays (committed, n >= 0).
// Cost: the input, both passes, and outside the measurements one read and
// write of result and one read.
void runPhases(spanArrays arrays, std::FILE* out, spanPasses passes = kProgramPasses);
