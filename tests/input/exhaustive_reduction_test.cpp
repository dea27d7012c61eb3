// The vector reduction of every value a generator's rand() can return,
// 0 to 2^31 - 1, against temperatureOf, in every width this CPU runs, each
// as its own lane file compiles it: not a unit test but labelled exhaustive
// (the release test preset runs it), as it takes seconds, not
// milliseconds. glibc's steps reduce r >> 1 of every 32-bit r by a
// reduction of their own (laneTable::reduceHalves), checked for every r.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "input/steps.h"
#include "input/temperatureRange.h"

namespace {

using namespace spans;

// Runs `reduction` of every width this CPU runs over every x below `limit`
// in blocks, and fails on each x whose reduction is not
// temperatureOf(expected(x)), naming the first five.
template <typename Expected>
void expectEachBelow(reduceFunction laneTable::*reduction, std::uint64_t limit, Expected expected) {
  const laneTables& widths = runnableLaneTables();
  if (widths.count == 0) GTEST_SKIP() << "this build has no vector reduction";
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::vector<std::uint32_t> x(kBlock);
  std::vector<std::int32_t> got(kBlock);
  for (int w = 0; w < widths.count; ++w) {
    const laneTable& width = *widths.tables[w];
    std::uint64_t mismatches = 0;
    for (std::uint64_t base = 0; base < limit; base += kBlock) {
      for (std::size_t i = 0; i < kBlock; ++i) x[i] = static_cast<std::uint32_t>(base + i);
      (width.*reduction)(x.data(), got.data(), static_cast<std::int64_t>(kBlock));
      for (std::size_t i = 0; i < kBlock; ++i) {
        if (got[i] != temperatureOf(expected(x[i])) && ++mismatches <= 5) {
          ADD_FAILURE() << width.lanes << " lanes: x " << x[i] << " gives " << got[i];
        }
      }
    }
    EXPECT_EQ(mismatches, 0u) << width.lanes << " lanes";
  }
}

TEST(ReduceLanes, GivesTemperatureOfForEveryValueRandCanReturn) {
  expectEachBelow(&laneTable::reduce, std::uint64_t{1} << 31,
                  [](std::uint32_t x) { return static_cast<int>(x); });
}

TEST(ReduceLanes, GivesTemperatureOfHalfForEvery32BitWord) {
  expectEachBelow(&laneTable::reduceHalves, std::uint64_t{1} << 32,
                  [](std::uint32_t r) { return static_cast<int>(r >> 1); });
}

}  // namespace
