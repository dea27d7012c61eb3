// fillRandom at the run's full size, in one call, against rand() itself:
// the array is compared with the calls one element at a time, so only the
// array is held (8.6 GB). Labelled fullsize; skips where the array cannot
// be had.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "input/fillRandom.h"
#include "input/temperatureRange.h"

namespace {

using namespace spans;

TEST(FillRandomAtFullSize, WritesWhatRandWouldAndLeavesRandWhereItWould) {
  // The run's element count: the largest 32-bit signed integer.
  constexpr std::int32_t n = std::numeric_limits<std::int32_t>::max();
  // On a 32-bit host the array's bytes are beyond any one block, and a
  // size_t product would wrap to a smaller, wrong one.
  constexpr std::uint64_t bytes = std::uint64_t{n} * sizeof(std::int32_t);
  if (bytes > std::uint64_t{PTRDIFF_MAX})
    GTEST_SKIP() << "the array of " << n << " elements is beyond this host's addresses";
  auto* const arr = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(bytes)));
  if (arr == nullptr) GTEST_SKIP() << "the array of " << n << " elements cannot be had here";
  std::printf("path %s\n", fillPathName(chosenFillPath()));
  constexpr unsigned kSeed = 20261221u;
  std::srand(kSeed);
  fillRandom(arr, n);
  const int after = std::rand();
  std::srand(kSeed);
  std::int64_t mismatches = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t expected = temperatureOf(std::rand());
    if (arr[i] != expected && ++mismatches <= 5) {
      ADD_FAILURE() << "element " << i << ": " << arr[i] << " instead of " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(std::rand(), after);
  std::free(arr);
}

}  // namespace
