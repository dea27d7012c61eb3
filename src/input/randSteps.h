#pragma once

#include <cstdint>

#include "input/randSequence.h"

namespace spans {

// The ways this build has of continuing the sequence, each with
// advanceRandSequence's contract, so that every one of them can be checked
// and timed on its own. advanceRandSequence uses the first.
//
// A vector step makes `lanes` consecutive values at once from the values
// before them, by a form of the recurrence whose nearest term lies at least
// `lanes` back (randSequence.h):
//   16 lanes: r[k] = r[k-18] + r[k-31] + r[k-34] + r[k-37] + r[k-40] + r[k-43] + r[k-46]
//    8 lanes: r[k] = r[k-9] + r[k-31] + r[k-34] + r[k-37]
//    4 lanes: r[k] = r[k-6] + r[k-31] + r[k-34]
// The plain recurrence first makes the `warmUp` values that bring the 31 of
// the history up to the whole steps the vector step reads.
// The list has the steps this CPU runs of those the build has
// (randLanes.h): 16 lanes with AVX-512, 8 with AVX2, 4 with SSE2 or NEON,
// each narrower one too, and always the plain loop (lanes 1, warmUp 0),
// the only one for a compiler without GCC's vector extensions.

using randAdvance = void (*)(randHistory& history, std::int32_t* out, std::int64_t n);

struct randStep {
  const char* name;  // "Lanes16", "Lanes8", "Lanes4" or "Plain"
  int lanes;         // values made at once
  int warmUp;        // values made one at a time before the first step
  randAdvance advance;
};

struct randStepList {
  const randStep* steps;  // widest first; the plain loop last
  int count;
};

// The steps of this build that this CPU runs. Constant time after the
// first call, which asks the CPU.
randStepList randSteps();

// The step advanceRandSequence takes: the widest of randSteps().
const randStep& widestRandStep();

}  // namespace spans
