#pragma once

#include <cstdint>
#include <cstdio>

#include "driver/arrays.h"

// The run's element count: the largest 32-bit signed integer.
inline constexpr std::int32_t kElementCount = 2147483647;

// Runs the three measured phases on the arrays in order: fillRandom on arr,
// temperatureUnoptimized, then temperatureOptimized into result. Each phase
// is bracketed by two wall-clock readings with nothing else between them,
// and after the second reading one line goes to out and out is flushed:
//   "Potrebno za ulaz: %lfs\n"
//   "Neoptimizovano vrijeme: %lfs\n"
//   "Optimizovano vrijeme: %lfs\n"
// Precondition: arrays come from allocateArrays (committed, n >= 0).
// Cost: n rand calls and both passes.
void runPhases(spanArrays arrays, std::FILE* out);
