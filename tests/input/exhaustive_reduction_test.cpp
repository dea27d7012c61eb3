// The vector reduction of every value a generator's rand() can return,
// 0 to 2^31 - 1, against temperatureOf: opt-in (label exhaustive), as it
// takes seconds, not milliseconds.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "input/randLanes.h"
#include "input/temperatureRange.h"

namespace {

#if defined(SPANS_RAND_VECTOR_STEPS)

template <int lanes>
void checkEveryValue() {
  using u32 = typename laneTypes<lanes>::u32;
  std::uint32_t first[lanes];
  for (int j = 0; j < lanes; ++j) first[j] = static_cast<std::uint32_t>(j);
  u32 x;
  std::memcpy(&x, first, sizeof x);
  std::uint64_t mismatches = 0;
  for (std::uint64_t base = 0; base < (std::uint64_t{1} << 31); base += lanes, x += lanes) {
    std::int32_t got[lanes];
    const u32 reduced = temperatureLanes<lanes>(x);
    std::memcpy(got, &reduced, sizeof got);
    for (int j = 0; j < lanes; ++j) {
      const auto value = static_cast<int>(base + static_cast<std::uint64_t>(j));
      if (got[j] != temperatureOf(value)) {
        if (++mismatches <= 5) ADD_FAILURE() << "value " << value << " gives " << got[j];
      }
    }
  }
  EXPECT_EQ(mismatches, 0u);
}

// Every width the steps use, since each may round differently (the widest
// ones fused or not, by the build's flags).
TEST(ReduceLanes, GivesTemperatureOfForEveryValueRandCanReturn) {
#if defined(SPANS_RAND_LANES16)
  checkEveryValue<16>();
#endif
#if defined(SPANS_RAND_LANES8)
  checkEveryValue<8>();
#endif
  checkEveryValue<4>();
}

#else

TEST(ReduceLanes, GivesTemperatureOfForEveryValueRandCanReturn) {
  GTEST_SKIP() << "this build has no vector steps, and no vector reduction";
}

#endif

}  // namespace
