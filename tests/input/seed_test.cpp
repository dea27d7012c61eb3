#include "input/seed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

TEST(SeedFromClock, SeedsWithTheCalendarSecond) {
  // Retried when the second turns between the two seedings.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::time_t before = std::time(nullptr);
    seedFromClock();
    const int seeded[3] = {std::rand(), std::rand(), std::rand()};
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const int expected[3] = {std::rand(), std::rand(), std::rand()};
    if (std::time(nullptr) != before) continue;
    EXPECT_TRUE(std::equal(seeded, seeded + 3, expected));
    return;
  }
  FAIL() << "the calendar second kept turning";
}

}  // namespace
