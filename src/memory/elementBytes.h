#pragma once

#include <cstddef>
#include <cstdint>

// Bytes taken by n 32-bit elements, in size arithmetic: in 32 bits n * 4
// overflows for every n above 2^29, and the run's n is 2^31 - 1. Every
// block of elements (both arrays, the stack, the memory check) is sized
// here. Precondition: n >= 0. Constant time.
constexpr std::size_t elementBytes(std::int32_t n) {
  return static_cast<std::size_t>(n) * sizeof(std::int32_t);
}
