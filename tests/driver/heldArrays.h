#pragma once

#include <cstdint>

#include "driver/arrays.h"

// Owns the arrays of one test, so a failed assertion does not leak them.
struct HeldArrays {
  explicit HeldArrays(std::int32_t n) : arrays(allocateArrays(n)) {}
  ~HeldArrays() { releaseArrays(arrays); }
  HeldArrays(const HeldArrays&) = delete;
  HeldArrays& operator=(const HeldArrays&) = delete;
  spanArrays arrays;
};
