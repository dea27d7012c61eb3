#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "driver/arrays.h"

// Owns the arrays of one test, allocated with no memory limits, so a failed
// assertion does not leak them.
struct HeldArrays {
  explicit HeldArrays(std::int32_t n) {
    spans::arraysOrRefusal memory = spans::allocateArrays(n, {});
    if (memory.arrays.arr == nullptr) ADD_FAILURE() << memory.refusal;
    arrays = memory.arrays;
  }
  ~HeldArrays() { spans::releaseArrays(arrays); }
  HeldArrays(const HeldArrays&) = delete;
  HeldArrays& operator=(const HeldArrays&) = delete;
  spans::spanArrays arrays{};
};
