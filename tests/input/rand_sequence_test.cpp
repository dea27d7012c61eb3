#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "input/randLanes.h"
#include "input/randSequence.h"
#include "input/randState.h"
#include "input/randSteps.h"
#include "input/temperatureRange.h"

// Failure messages name the step rather than dump its bytes (found by
// argument-dependent lookup, so in the step's namespace).
namespace spans {
void PrintTo(const randStep& step, std::ostream* out) { *out << step.name; }
}  // namespace spans

namespace {

using namespace spans;

using Values = std::vector<std::int32_t>;

// The values n steps of the plain recurrence give from `start`, reduced as
// rand() % 120 + 1 would, and the 31 raw values after them.
struct Continuation {
  Values values;
  std::vector<std::uint32_t> last;
};

Continuation byRecurrence(const randHistory& start, std::int64_t n) {
  std::vector<std::uint32_t> r(start.r, start.r + kRandLag);
  Continuation c;
  for (std::int64_t k = 0; k < n; ++k) {
    r.push_back(r[r.size() - kRandLag] + r[r.size() - kRandShortLag]);
    c.values.push_back(static_cast<std::int32_t>((r.back() >> 1) % kTemperatureValues) +
                       kLowestTemperature);
  }
  c.last.assign(r.end() - kRandLag, r.end());
  return c;
}

// Each step's boundaries: the end of its warm-up and of its first vector
// step, each one short, exact and one over; the 31 values of the history;
// every length up to 256, past two rounds of the widest step's registers
// with every number of steps and lanes left over; and long lengths ending
// at every lane of a step.
std::vector<std::int64_t> lengthsFor(const randStep& step) {
  std::vector<std::int64_t> out;
  for (std::int64_t n = 1; n <= 256; ++n) out.push_back(n);
  for (const std::int64_t edge :
       {std::int64_t{kRandLag}, std::int64_t{step.warmUp}, std::int64_t{step.warmUp} + step.lanes,
        std::int64_t{step.warmUp} + 2 * step.lanes}) {
    for (const std::int64_t n : {edge - 1, edge, edge + 1}) {
      if (n > 0) out.push_back(n);
    }
  }
  for (int lane = 0; lane < step.lanes; ++lane)
    out.push_back(step.warmUp + 1000 * step.lanes + lane);
  return out;
}

std::string nameOf(const testing::TestParamInfo<randStep>& info) { return info.param.name; }

class RandStep : public testing::TestWithParam<randStep> {};

// Against the recurrence itself, from states srand never makes (all bits
// set, all zero, random).
TEST_P(RandStep, FollowsTheRecurrenceFromAnyState) {
  std::mt19937 generator(11);
  randHistory starts[3];
  for (std::uint32_t& r : starts[0].r) r = 0xFFFFFFFFu;
  for (std::uint32_t& r : starts[1].r) r = 0;
  for (std::uint32_t& r : starts[2].r) r = static_cast<std::uint32_t>(generator());
  for (const randHistory& start : starts) {
    for (const std::int64_t n : lengthsFor(GetParam())) {
      const Continuation expected = byRecurrence(start, n);
      randHistory history = start;
      Values got(static_cast<std::size_t>(n));
      GetParam().advance(history, got.data(), n);
      ASSERT_EQ(got, expected.values) << "n " << n;
      ASSERT_TRUE(std::equal(history.r, history.r + kRandLag, expected.last.begin())) << "n " << n;
    }
  }
}

// Against rand() itself: the generator's state borrowed as the fill borrows
// it, continued by the step in fills of every boundary length one after
// another, with a rand() call between them, after srand with seeds at the
// edges of its argument.
TEST_P(RandStep, WritesWhatRandWouldAndLeavesRandWhereItWould) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "the generator's state is only read on glibc";
#endif
  for (const unsigned seed : {1u, 2147483648u, 4294967295u, 20261221u}) {
    std::srand(seed);
    Values expected;
    for (const std::int64_t n : lengthsFor(GetParam())) {
      for (std::int64_t i = 0; i < n; ++i) expected.push_back(temperatureOf(std::rand()));
      expected.push_back(std::rand());
    }
    std::srand(seed);
    Values got;
    for (const std::int64_t n : lengthsFor(GetParam())) {
      randLoan loan{};
      randHistory history{};
      ASSERT_TRUE(borrowRandState(loan, history));
      const std::size_t at = got.size();
      got.resize(at + static_cast<std::size_t>(n));
      GetParam().advance(history, got.data() + at, n);
      returnRandState(loan, history, n);
      got.push_back(std::rand());
    }
    ASSERT_EQ(got, expected) << "seed " << seed;
  }
}

TEST_P(RandStep, DoesNothingForNonPositiveCounts) {
  randHistory start{};
  for (int j = 0; j < kRandLag; ++j) start.r[j] = static_cast<std::uint32_t>(j) * 77u;
  for (const std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN}) {
    randHistory history = start;
    Values out(4, -9);
    GetParam().advance(history, out.data(), n);
    EXPECT_EQ(out, Values(4, -9));
    EXPECT_TRUE(std::equal(history.r, history.r + kRandLag, start.r));
  }
}

INSTANTIATE_TEST_SUITE_P(InThisBuild, RandStep,
                         testing::ValuesIn(randSteps().steps,
                                           randSteps().steps + randSteps().count),
                         nameOf);

// The steps the build has, from the widest this CPU runs, and the sequence
// takes the widest.
TEST(RandSteps, HasEveryWidthTheCpuRunsWidestFirstAndThePlainLoopLast) {
  std::vector<int> lanes;
  for (int i = 0; i < randSteps().count; ++i) lanes.push_back(randSteps().steps[i].lanes);
  std::vector<int> expected;
#if defined(SPANS_RAND_LANES16)
  expected.push_back(16);
#endif
#if defined(SPANS_RAND_LANES8)
  expected.push_back(8);
#endif
#if defined(SPANS_RAND_VECTOR_STEPS)
  expected.push_back(4);
#endif
  expected.push_back(1);
  expected.erase(std::remove_if(expected.begin(), expected.end(),
                                [](int width) { return width > randLanesWidest(); }),
                 expected.end());
  EXPECT_EQ(lanes, expected);
  EXPECT_EQ(&widestRandStep(), &randSteps().steps[0]);
}

// On x86-64 every build has the 8- and 16-lane steps, whatever its flags,
// and the CPU decides.
TEST(RandLanes, TakesTheWidestTheCpuHas) {
#if defined(SPANS_RAND_LANES16) && defined(SPANS_RAND_LANES8)
  const int expected = __builtin_cpu_supports("avx512f") ? 16
                       : __builtin_cpu_supports("avx2")  ? 8
                                                         : 4;
  EXPECT_EQ(randLanesWidest(), expected);
#elif defined(SPANS_RAND_VECTOR_STEPS)
  EXPECT_EQ(randLanesWidest(), 4);
#else
  EXPECT_EQ(randLanesWidest(), 1);
#endif
}

TEST(AdvanceRandSequence, FollowsTheRecurrence) {
  randHistory start{};
  for (int j = 0; j < kRandLag; ++j) start.r[j] = 0x9E3779B9u * static_cast<std::uint32_t>(j + 3);
  const std::int64_t n = 12345;
  const Continuation expected = byRecurrence(start, n);
  randHistory history = start;
  Values got(static_cast<std::size_t>(n));
  advanceRandSequence(history, got.data(), n);
  EXPECT_EQ(got, expected.values);
  EXPECT_TRUE(std::equal(history.r, history.r + kRandLag, expected.last.begin()));
}

}  // namespace
