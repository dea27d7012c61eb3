#pragma once

#include <cstdint>

namespace spans {

// Bytes taken by n 32-bit elements, counted in 64 bits on every host: the
// run's n is 2^31 - 1, whose 8589934588 bytes a 32-bit size_t would wrap to
// 4294967292. Every block of elements (both arrays, the stack, the memory
// check) is sized here, and every check and message takes this count; an
// allocation converts it to size_t only after addressSpace.h has said the
// block can be addressed here. Precondition: n >= 0. Constant time.
constexpr std::uint64_t elementBytes(std::int32_t n) {
  return static_cast<std::uint64_t>(n) * sizeof(std::int32_t);
}

}  // namespace spans
