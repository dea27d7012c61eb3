#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "driver/outcome.h"
#include "driver/phases.h"
#include "limits/memoryRoom.h"

namespace spans {

// The run's element count: the largest 32-bit signed integer.
inline constexpr std::int32_t kElementCount = 2147483647;

// The whole run: decides the fill's path (chosenFillPath, whose fill's
// check may re-seed rand() where the C library's rand() is not the setstate
// generator), then seeds rand() with the calendar second (seedFromClock),
// allocates and prefaults the arrays against `limits` (allocateArrays), and
// runs the measured phases with their report lines to out (runPhases).
// Returns memoryRefused with the refusal's line, before anything is
// printed, or what runPhases returns, whose arrays stay allocated
// (releaseArrays).
// Precondition: n >= 0. Cost: as allocateArrays and runPhases.
runOutcome runBenchmark(std::int32_t n, std::FILE* out, const std::vector<memoryRoom>& limits,
                        spanPasses passes = kProgramPasses);

}  // namespace spans
