#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "input/randSequence.h"
#include "input/temperatureRange.h"

namespace {

using Values = std::vector<std::int32_t>;

// The vector blocks against the recurrence itself, from states srand never
// makes (all bits set, all zero, random), over lengths around the blocks.
TEST(AdvanceRandSequence, FollowsTheRecurrenceFromAnyState) {
  std::mt19937 generator(11);
  randHistory starts[3];
  for (std::uint32_t& r : starts[0].r) r = 0xFFFFFFFFu;
  for (std::uint32_t& r : starts[1].r) r = 0;
  for (std::uint32_t& r : starts[2].r) r = static_cast<std::uint32_t>(generator());
  for (const randHistory& start : starts) {
    for (std::int64_t n : {1, 14, 15, 16, 4110, 4111, 4112, 20000}) {
      std::vector<std::uint32_t> r(start.r, start.r + kRandLag);
      Values expected;
      for (std::int64_t k = 0; k < n; ++k) {
        r.push_back(r[r.size() - kRandLag] + r[r.size() - kRandShortLag]);
        expected.push_back(static_cast<std::int32_t>((r.back() >> 1) % kTemperatureValues) +
                           kLowestTemperature);
      }
      randHistory history = start;
      Values got(static_cast<std::size_t>(n));
      advanceRandSequence(history, got.data(), n);
      ASSERT_EQ(got, expected) << "n " << n;
      ASSERT_TRUE(std::equal(history.r, history.r + kRandLag, r.end() - kRandLag)) << "n " << n;
    }
  }
}

}  // namespace
