#pragma once

#include <cstdint>

#include "passes/temperature.h"

// A stack pass that gets one element wrong, in the middle: the run must
// notice that the two passes disagree. Precondition: n >= 1.
inline void stackPassOneOff(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  temperatureOptimized(arr, n, result);
  result[n / 2] += 1;
}
