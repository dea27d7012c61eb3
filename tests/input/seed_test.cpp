/*
 * Checks that seedFromClock seeds rand() with the current calendar second, by seeding again with
 * that second and comparing the first three values.
 */
#include "input/seed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "one_second.h"

namespace {

using namespace spans;

TEST(SeedFromClock, SeedsWithTheCalendarSecond) {
  int seeded[3] = {};
  const std::optional<std::time_t> second = inOneCalendarSecond([&seeded] {
    seedFromClock();
    for (int& r : seeded) r = std::rand();
  });
  // The second is dereferenced below, so having none must end the test here.
  ASSERT_TRUE(second.has_value()) << "the calendar second kept turning";
  std::srand(static_cast<unsigned>(*second));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(seeded[k], std::rand()) << "call " << k;
}

}  // namespace
