#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "memory/elementBytes.h"

namespace {

TEST(ElementBytes, CountsIn64BitsOnEveryHost) {
  EXPECT_EQ(spans::elementBytes(0), 0u);
  EXPECT_EQ(spans::elementBytes(1), 4u);
  EXPECT_EQ(spans::elementBytes(std::int32_t{1} << 30), std::uint64_t{1} << 32);  // past 32 bits
  // The largest n, the run's: four bytes each, none lost to a 32-bit wrap.
  const std::int32_t largest = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(spans::elementBytes(largest) / 4, static_cast<std::uint64_t>(largest));
  EXPECT_EQ(spans::elementBytes(largest) % 4, 0u);
}

}  // namespace
