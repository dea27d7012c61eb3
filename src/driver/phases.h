#pragma once

#include <cstdint>
#include <cstdio>

#include "driver/arrays.h"
#include "driver/outcome.h"
#include "passes/temperature.h"

namespace spans {

// The two passes the run times against each other. The program always runs
// the real ones; tests put in wrong ones to see that the run notices.
using spanPass = void (*)(const std::int32_t* arr, std::int32_t n, std::int32_t* result);
struct spanPasses {
  spanPass backwardScan;  // timed as "Neoptimizovano vrijeme"
  spanPass stackPass;     // timed as "Optimizovano vrijeme"
};
inline constexpr spanPasses kProgramPasses{temperatureUnoptimized, temperatureOptimized};

// Runs the three measured phases on the arrays in order: fillRandom on arr,
// then passes.backwardScan and passes.stackPass, each into result. The
// fill takes rand() as the caller left it; where no fill has chosen its
// path yet, the first one does, inside the input's figure (the fill's
// check, a few tens of thousands of rand() calls), unless the caller chose
// it first (chosenFillPath before seeding, as runBenchmark does). Each
// phase is bracketed by two wall-clock readings with nothing else between
// them, and after the second reading its line (reportFormats.h) goes to out
// and is flushed (reportPhase). After each pass's line, outside its
// measurement, the result array's checksum is taken on prefaultWorkers()
// threads; after the backward scan's, in the same sweep, every element is
// set to kUnwritten, so that an element the stack pass leaves unwritten
// differs from the backward scan's. The checksums tell apart for certain
// results that differ in one element or by one swap (checksum.h), not
// every difference.
// Returns, with `arrays`:
//   passesAgree: three lines, equal checksums;
//   reportLost: at the first line that could not be written, at once, no
//     later phase run: "cannot write the report: <system's reason>";
//   passesDisagree: three lines, then
//     "the two passes disagree (checksums <a> and <b>)".
// Precondition: arrays come from allocateArrays (prefaulted, n >= 0).
// Cost: the input, both passes, and outside the measurements one read and
// write of result and one read, each shared among the workers.
runOutcome runPhases(spanArrays arrays, std::FILE* out, spanPasses passes = kProgramPasses);

}  // namespace spans
