/*
 * Checks the difference of two timespec values, its value as a double, the split of a nanosecond
 * count, and the wall clock reading. Tables drive the difference and the split, with one test run
 * per named row. A negative time keeps tv_nsec between 0 and 999999999 and leaves the sign to
 * tv_sec.
 */
#include "driver/timing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "case_name.h"

namespace {

timespec at(std::time_t sec, long nsec) {
  timespec t{};
  t.tv_sec = sec;
  t.tv_nsec = nsec;
  return t;
}

struct DeltaCase {
  const char* name;
  timespec start;
  timespec end;
  std::time_t sec;
  long nsec;
  double seconds;
};

// When the end has the smaller nanoseconds, a second is borrowed: 6.1 s less 5.9 s is first 1 s
// and -800000000 ns, then 0 s and 200000000 ns.
const DeltaCase kDeltaCases[] = {
    {"BorrowsANanosecondSecond", at(5, 900000000), at(6, 100000000), 0, 200000000, 0.2},
    {"EqualValuesGiveZero", at(5, 100000000), at(5, 100000000), 0, 0, 0.0},
    {"EqualNanosecondsNeedNoBorrow", at(5, 100000000), at(7, 100000000), 2, 0, 2.0},
    {"NoBorrowWhenEndNanosecondsAreLarger", at(1, 1), at(3, 999999999), 2, 999999998, 2.999999998},
    // A clock stepped backwards is reported as it is, negative.
    {"BackwardsStepIsNegative", at(6, 100000000), at(5, 900000000), -1, 800000000, -0.2},
    {"CalendarSizedSeconds", at(1766000000, 999999999), at(1766000090, 0), 89, 1, 89.000000001},
};

class DeltaT : public testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaT, GivesTheNormalisedDifference) {
  const DeltaCase& c = GetParam();
  const timespec d = deltaT(c.start, c.end);
  EXPECT_EQ(d.tv_sec, c.sec);
  EXPECT_EQ(d.tv_nsec, c.nsec);
  // Compared to within a few units in the last place: -1 s plus 0.8 s need not give exactly -0.2
  // in binary.
  EXPECT_DOUBLE_EQ(toDouble(d), c.seconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeltaT, testing::ValuesIn(kDeltaCases), byCaseName());

TEST(ToDouble, AddsNanosecondsAsFractionsOfASecond) {
  EXPECT_DOUBLE_EQ(toDouble(at(3, 250000000)), 3.25);
  EXPECT_DOUBLE_EQ(toDouble(at(0, 1)), 1e-9);
  EXPECT_DOUBLE_EQ(toDouble(at(0, 0)), 0.0);
}

struct NanosecondsCase {
  const char* name;
  std::int64_t nanoseconds;
  std::int64_t sec;  // beyond a 32-bit time_t at the extremes
  long nsec;
};

// INT64_MIN floors to -9223372037 s and leaves 145224192 ns; rounding toward zero would give
// -9223372036 s and a negative rest.
const NanosecondsCase kNanosecondsCases[] = {
    {"Zero", 0, 0, 0},
    {"OneAndAHalfSeconds", 1500000000, 1, 500000000},
    {"ExactSeconds", 3000000000, 3, 0},
    {"JustBelowASecond", 999999999, 0, 999999999},
    // Before the epoch the seconds round down, so the rest stays positive.
    {"OneNanosecondBeforeTheEpoch", -1, -1, 999999999},
    {"ExactSecondsBeforeTheEpoch", -2000000000, -2, 0},
    {"OneAndAHalfSecondsBeforeTheEpoch", -1500000000, -2, 500000000},
    {"Largest", INT64_MAX, 9223372036, 854775807},
    {"Smallest", INT64_MIN, -9223372037, 145224192},
};

class FromNanoseconds : public testing::TestWithParam<NanosecondsCase> {};

TEST_P(FromNanoseconds, SplitsByFloor) {
  const NanosecondsCase& c = GetParam();
  // fromNanoseconds's precondition: such a case cannot be given it there.
  if (c.sec != static_cast<std::int64_t>(static_cast<std::time_t>(c.sec))) {
    // With a 32-bit time_t, Largest and Smallest are skipped: 9223372036 is above 2147483647, so
    // the cast there and back changes it.
    GTEST_SKIP() << "a " << sizeof(std::time_t) * 8 << "-bit time_t cannot hold " << c.sec
                 << " seconds";
  }
  const timespec t = spans::fromNanoseconds(c.nanoseconds);
  EXPECT_EQ(static_cast<std::int64_t>(t.tv_sec), c.sec);
  EXPECT_EQ(t.tv_nsec, c.nsec);
}

INSTANTIATE_TEST_SUITE_P(Cases, FromNanoseconds, testing::ValuesIn(kNanosecondsCases),
                         byCaseName());

TEST(WallClockNow, ReadsTheCalendarClock) {
  // A monotonic clock would count from boot, far from the calendar time.
  const std::time_t before = std::time(nullptr);
  const timespec now = spans::wallClockNow();
  const std::time_t after = std::time(nullptr);
  // The second of slack on each side allows for two clock readings that need not tick over at the
  // same instant.
  EXPECT_GE(now.tv_sec, before - 1);
  EXPECT_LE(now.tv_sec, after + 1);
  EXPECT_GE(now.tv_nsec, 0);
  EXPECT_LT(now.tv_nsec, 1000000000);
}

}  // namespace
