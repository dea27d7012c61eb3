// The vector reduction of every value a generator's rand() can return,
// 0 to 2^31 - 1, against temperatureOf, in every width this CPU runs, each
// as its own unit compiles it: not a unit test but labelled exhaustive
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

TEST(ReduceLanes, GivesTemperatureOfForEveryValueRandCanReturn) {
  const laneTables& widths = runnableLaneTables();
  if (widths.count == 0) GTEST_SKIP() << "this build has no vector reduction";
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::vector<std::uint32_t> x(kBlock);
  std::vector<std::int32_t> got(kBlock);
  for (int w = 0; w < widths.count; ++w) {
    const laneTable& width = *widths.tables[w];
    std::uint64_t mismatches = 0;
    for (std::uint64_t base = 0; base < (std::uint64_t{1} << 31); base += kBlock) {
      for (std::size_t i = 0; i < kBlock; ++i) x[i] = static_cast<std::uint32_t>(base + i);
      width.reduce(x.data(), got.data(), static_cast<std::int64_t>(kBlock));
      for (std::size_t i = 0; i < kBlock; ++i) {
        if (got[i] != temperatureOf(static_cast<int>(x[i])) && ++mismatches <= 5) {
          ADD_FAILURE() << width.lanes << " lanes: value " << x[i] << " gives " << got[i];
        }
      }
    }
    EXPECT_EQ(mismatches, 0u) << width.lanes << " lanes";
  }
}

TEST(ReduceLanes, GivesTemperatureOfHalfForEvery32BitValue) {
  const laneTables& widths = runnableLaneTables();
  if (widths.count == 0) GTEST_SKIP() << "this build has no vector reduction";
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::vector<std::uint32_t> r(kBlock);
  std::vector<std::int32_t> got(kBlock);
  for (int w = 0; w < widths.count; ++w) {
    const laneTable& width = *widths.tables[w];
    std::uint64_t mismatches = 0;
    for (std::uint64_t base = 0; base < (std::uint64_t{1} << 32); base += kBlock) {
      for (std::size_t i = 0; i < kBlock; ++i) r[i] = static_cast<std::uint32_t>(base + i);
      width.reduceHalves(r.data(), got.data(), static_cast<std::int64_t>(kBlock));
      for (std::size_t i = 0; i < kBlock; ++i) {
        if (got[i] != temperatureOf(static_cast<int>(r[i] >> 1)) && ++mismatches <= 5) {
          ADD_FAILURE() << width.lanes << " lanes: value " << r[i] << " gives " << got[i];
        }
      }
    }
    EXPECT_EQ(mismatches, 0u) << width.lanes << " lanes";
  }
}

}  // namespace
