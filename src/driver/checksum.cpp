#include "driver/checksum.h"

namespace {

// Unsigned arithmetic: wrapping is the point, and signed overflow would be
// undefined.
inline std::uint64_t term(std::int64_t i, std::int32_t value) {
  return static_cast<std::uint64_t>(i + 1) *
         static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

}  // namespace

std::uint64_t checksum(const std::int32_t* values, std::int32_t n) {
  std::uint64_t sum = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    sum += term(i, values[i]);
  }
  return sum;
}

std::uint64_t checksumAndMarkUnwritten(std::int32_t* values, std::int32_t n) {
  std::uint64_t sum = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    sum += term(i, values[i]);
    values[i] = kUnwritten;
  }
  return sum;
}
