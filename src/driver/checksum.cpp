#include "driver/checksum.h"

std::uint64_t checksum(const std::int32_t* values, std::int32_t n) {
  // Unsigned arithmetic: wrapping is the point, and signed overflow would
  // be undefined.
  std::uint64_t sum = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    sum += static_cast<std::uint64_t>(i + 1) *
           static_cast<std::uint64_t>(static_cast<std::int64_t>(values[i]));
  }
  return sum;
}
