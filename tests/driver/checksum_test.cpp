#include "driver/checksum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "memory/prefault.h"

namespace {

using Values = std::vector<std::int32_t>;

std::uint64_t sumOf(const Values& v, unsigned workers = 1) {
  return spans::checksum(v.data(), static_cast<std::int32_t>(v.size()), workers);
}

// The sum as its contract defines it, one element after another, with a
// running weight instead of the index.
std::uint64_t definedSum(const Values& v) {
  std::uint64_t sum = 0;
  std::uint64_t weight = 1;
  for (const std::int32_t value : v) {
    sum += weight * static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    ++weight;
  }
  return sum;
}

class Checksum : public testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 generator(5);
    std::uniform_int_distribution<std::int32_t> span(0, 1000);
    for (auto& v : values) v = span(generator);
  }
  Values values = Values(10007);
};

TEST_F(Checksum, ChangesWhenAnyOneElementMovesByOne) {
  const std::uint64_t original = sumOf(values);
  for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{5000}, values.size() - 1}) {
    for (std::int32_t delta : {1, -1}) {
      values[i] += delta;
      EXPECT_NE(sumOf(values), original) << "index " << i << ", delta " << delta;
      values[i] -= delta;
    }
  }
}

TEST_F(Checksum, ChangesWhenTwoUnequalElementsSwap) {
  const std::pair<std::size_t, std::size_t> pairs[] = {{0, 1}, {0, 10006}, {17, 9000}};
  for (const auto& [a, b] : pairs) {
    if (values[a] == values[b]) values[b] += 1;
    const std::uint64_t before = sumOf(values);
    std::swap(values[a], values[b]);
    EXPECT_NE(sumOf(values), before) << a << " <-> " << b;
    std::swap(values[a], values[b]);
  }
}

TEST_F(Checksum, MarkingGivesTheSameSumAndLeavesOnlyUnwrittenElements) {
  const std::uint64_t expected = sumOf(values);
  EXPECT_EQ(
      spans::checksumAndMarkUnwritten(values.data(), static_cast<std::int32_t>(values.size()), 1),
      expected);
  EXPECT_EQ(std::count(values.begin(), values.end(), spans::kUnwritten),
            static_cast<std::ptrdiff_t>(values.size()));
}

// Lengths around the chunk boundaries the workers split the array at, with
// extreme values near them, on one worker and on several: every sweep gives
// the defined sum, and the marking sweep marks every element, the last of
// each chunk and of the array included.
TEST(ChecksumSweep, GivesTheDefinedSumOnAnyNumberOfWorkers) {
  const std::int32_t chunk = spans::kChecksumChunkElements;
  std::mt19937 generator(8);
  for (const std::int32_t n : {1, chunk - 1, chunk, chunk + 1, 2 * chunk + 3}) {
    Values v(static_cast<std::size_t>(n));
    for (auto& x : v) x = static_cast<std::int32_t>(generator() % 2001) - 1000;
    v.front() = std::numeric_limits<std::int32_t>::min();
    v.back() = std::numeric_limits<std::int32_t>::max();
    const std::uint64_t expected = definedSum(v);
    for (const unsigned workers : {0u, 1u, 2u, 3u, spans::kMaxPrefaultWorkers}) {
      EXPECT_EQ(sumOf(v, workers), expected) << "n " << n << ", workers " << workers;
      Values marked = v;
      EXPECT_EQ(spans::checksumAndMarkUnwritten(marked.data(), n, workers), expected)
          << "n " << n << ", workers " << workers;
      EXPECT_EQ(std::count(marked.begin(), marked.end(), spans::kUnwritten), n)
          << "n " << n << ", workers " << workers;
    }
  }
}

TEST(ChecksumAndMarkUnwritten, DoesNothingForNonPositiveCounts) {
  Values v = {4, 5};
  EXPECT_EQ(spans::checksumAndMarkUnwritten(v.data(), 0, 4), 0u);
  EXPECT_EQ(spans::checksumAndMarkUnwritten(v.data(), -3, 4), 0u);
  EXPECT_EQ(v, (Values{4, 5}));
}

TEST(ChecksumValue, WeighsEachElementByItsPositionFromOne) {
  EXPECT_EQ(sumOf({}), 0u);
  EXPECT_EQ(sumOf({7}), 7u);
  EXPECT_EQ(sumOf({1, 2, 3}), 1u * 1 + 2u * 2 + 3u * 3);
  // Negative values count as themselves, modulo 2^64.
  EXPECT_EQ(sumOf({-1}), std::numeric_limits<std::uint64_t>::max());
  const std::int32_t some[] = {4, 5};
  EXPECT_EQ(spans::checksum(some, 0, 4), 0u);
  EXPECT_EQ(spans::checksum(some, -3, 4), 0u);
}

TEST(ChecksumValue, ExtremeValuesStillTellOneChangeApart) {
  // The largest change one element can make, from the largest value to the
  // smallest, must not vanish modulo 2^64 nor be lost to a sign slip in the
  // widening. (At the run's largest weight, 2^31 - 1, that change times the
  // weight is still below 2^63: checksum.h.)
  Values v(3, std::numeric_limits<std::int32_t>::max());
  const std::uint64_t before = sumOf(v);
  v[2] = std::numeric_limits<std::int32_t>::min();
  EXPECT_NE(sumOf(v), before);
}

}  // namespace
