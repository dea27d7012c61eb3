/*
 * Folds an array into one position-weighted 64-bit sum, optionally overwriting the elements on the
 * way. Both public functions hand a loop over an index range to sweep, which cuts the array into
 * fixed chunks, runs them through forEachChunk and adds up the partial sums. The chunk size does
 * not depend on the worker count.
 */
#include "driver/checksum.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

#include "memory/parallelChunks.h"

namespace spans {

namespace {

// Unsigned arithmetic: wrapping is the point, and signed overflow would be
// undefined.
inline std::uint64_t term(std::int64_t i, std::int32_t value) {
  // The value is sign-extended before it turns unsigned, so -1 at i = 2 adds 3 * (2^64 - 1), which
  // wraps to 2^64 - 3.
  return static_cast<std::uint64_t>(i + 1) *
         static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

std::uint64_t readSum(const std::int32_t* values, std::int64_t begin, std::int64_t end) {
  std::uint64_t sum = 0;
  for (std::int64_t i = begin; i < end; ++i) {
    sum += term(i, values[i]);
  }
  return sum;
}

std::uint64_t readAndMarkSum(std::int32_t* values, std::int64_t begin, std::int64_t end) {
  std::uint64_t sum = 0;
  for (std::int64_t i = begin; i < end; ++i) {
    // Must come before the store below, which destroys the value.
    sum += term(i, values[i]);
    values[i] = kUnwritten;
  }
  return sum;
}

// Each chunk's sum in its own slot, added once all are joined.
template <typename ChunkSum>
std::uint64_t sweep(std::int32_t n, unsigned workers, ChunkSum chunkSum) {
  if (n <= 0) {
    return 0;
  }
  const std::int64_t chunk = kChecksumChunkElements;
  // Rounds up so that a short tail gets its own chunk: n = 10 in chunks of 4 would give 13 / 4 =
  // 3.
  const auto chunks = static_cast<std::size_t>((n + chunk - 1) / chunk);
  std::vector<std::uint64_t> sums(chunks);
  forEachChunk(chunks, workers, [&](std::size_t k) {
    const std::int64_t begin = static_cast<std::int64_t>(k) * chunk;
    sums[k] = chunkSum(begin, std::min<std::int64_t>(n, begin + chunk));
  });
  return std::accumulate(sums.begin(), sums.end(), std::uint64_t{0});
}

}  // namespace

std::uint64_t checksum(const std::int32_t* values, std::int32_t n, unsigned workers) {
  return sweep(n, workers,
               [&](std::int64_t begin, std::int64_t end) { return readSum(values, begin, end); });
}

std::uint64_t checksumAndMarkUnwritten(std::int32_t* values, std::int32_t n, unsigned workers) {
  return sweep(n, workers, [&](std::int64_t begin, std::int64_t end) {
    return readAndMarkSum(values, begin, end);
  });
}

}  // namespace spans
