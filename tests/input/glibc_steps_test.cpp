#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "input/glibc.h"
#include "input/steps.h"
#include "input/temperatureRange.h"
#include "step_harness.h"

namespace {

using namespace spans;

using Elements = stepTemperatures;

// The temperatures n calls of the plain recurrence give from `start`,
// reduced as rand() % 120 + 1 would, and the 31 words after them.
struct Continuation {
  Elements temperatures;
  std::vector<std::uint32_t> last;
};

Continuation byRecurrence(const generatorState& start, std::int64_t n) {
  std::vector<std::uint32_t> r(start.words, start.words + kGlibcLag);
  Continuation c;
  for (std::int64_t k = 0; k < n; ++k) {
    r.push_back(r[r.size() - kGlibcLag] + r[r.size() - kGlibcShortLag]);
    c.temperatures.push_back(static_cast<std::int32_t>((r.back() >> 1) % kTemperatureValues) +
                             kLowestTemperature);
  }
  c.last.assign(r.end() - kGlibcLag, r.end());
  return c;
}

// Each step's boundaries: the end of its warm-up and of its first vector,
// each one short, exact and one over; the 31 words of the state; every
// length up to 256, past two rounds of the widest step's registers with
// every number of vectors and lanes left over; and long lengths ending at
// every lane of a vector.
std::vector<std::int64_t> lengthsFor(const step& s) {
  std::vector<std::int64_t> out = lengthsUpTo(256, {});
  for (const std::int64_t edge :
       {std::int64_t{kGlibcLag}, std::int64_t{s.warmUp}, std::int64_t{s.warmUp} + s.lanes,
        std::int64_t{s.warmUp} + 2 * s.lanes, std::int64_t{s.warmUp} + s.round}) {
    for (const std::int64_t n : {edge - 1, edge, edge + 1}) {
      if (n > 0) out.push_back(n);
    }
  }
  for (int lane = 0; lane < s.lanes; ++lane) out.push_back(s.warmUp + 1000 * s.lanes + lane);
  return out;
}

std::string nameOf(const testing::TestParamInfo<step>& info) { return info.param.name; }

class GlibcStep : public testing::TestWithParam<step> {};

// Against the recurrence itself, from states srand never makes (all bits
// set, all zero, random).
TEST_P(GlibcStep, FollowsTheRecurrenceFromAnyState) {
  std::mt19937 generator(11);
  generatorState starts[3];
  for (std::uint32_t& r : starts[0].words) r = 0xFFFFFFFFu;
  for (std::uint32_t& r : starts[1].words) r = 0;
  for (std::uint32_t& r : starts[2].words) r = static_cast<std::uint32_t>(generator());
  for (const generatorState& start : starts) {
    for (const std::int64_t n : lengthsFor(GetParam())) {
      const Continuation expected = byRecurrence(start, n);
      const stepRun got = runStep(GetParam(), start, n);
      ASSERT_EQ(got.temperatures, expected.temperatures) << "n " << n;
      ASSERT_TRUE(std::equal(got.state.words, got.state.words + kGlibcLag, expected.last.begin()))
          << "n " << n;
    }
  }
}

// Against rand() itself: the generator's buffer borrowed as the fill
// borrows it, the state read from it continued by the step in fills of
// every boundary length one after another, with a rand() call between
// them, after srand with seeds at the edges of its argument.
TEST_P(GlibcStep, WritesWhatRandWouldAndLeavesRandWhereItWould) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "the generator's buffer is only reached on glibc";
#endif
  for (const unsigned seed : {1u, 2147483648u, 4294967295u, 20261221u}) {
    std::srand(seed);
    Elements expected;
    for (const std::int64_t n : lengthsFor(GetParam())) {
      for (std::int64_t i = 0; i < n; ++i) expected.push_back(temperatureOf(std::rand()));
      expected.push_back(std::rand());
    }
    std::srand(seed);
    Elements got;
    for (const std::int64_t n : lengthsFor(GetParam())) {
      glibcLoan loan{};
      generatorState history{};
      ASSERT_TRUE(borrowGlibcBuffer(loan, history));
      const std::size_t at = got.size();
      got.resize(at + static_cast<std::size_t>(n));
      GetParam().advance(history, got.data() + at, n);
      returnGlibcBuffer(loan, history, n);
      got.push_back(std::rand());
    }
    ASSERT_EQ(got, expected) << "seed " << seed;
  }
}

// Fills whose first and last temperatures lie off a 64-byte line's start,
// short of, at and past the length from which the step streams: the
// temperatures, the state after them, and nothing written before out or
// past its n elements.
TEST_P(GlibcStep, FillsOffALinesAlignmentAndAcrossTheStreamingLength) {
  const step& s = GetParam();
  std::vector<std::int64_t> lengths = {s.warmUp + 1000 * s.lanes + 1,
                                       s.warmUp + 1000 * s.lanes + s.lanes - 1};
  if (s.streamFrom > 0) {
    for (const std::int64_t d : {-1, 0, 1, 2 * s.lanes + 3}) lengths.push_back(s.streamFrom + d);
  }
  std::mt19937 generator(29);
  generatorState start{};
  for (std::uint32_t& r : start.words) r = static_cast<std::uint32_t>(generator());
  constexpr std::int32_t kUntouched = -7;
  constexpr std::size_t kLine = 16;  // elements in a 64-byte line
  for (const std::int64_t n : lengths) {
    const Continuation expected = byRecurrence(start, n);
    for (const std::size_t offset : {std::size_t{0}, std::size_t{1}, std::size_t{5}, kLine - 1}) {
      Elements buffer(static_cast<std::size_t>(n) + 3 * kLine, kUntouched);
      const auto address = reinterpret_cast<std::uintptr_t>(buffer.data());
      const std::size_t lineStart = (kLine - address / sizeof(std::int32_t) % kLine) % kLine;
      std::int32_t* const out = buffer.data() + lineStart + kLine + offset;
      generatorState history = start;
      s.advance(history, out, n);
      ASSERT_TRUE(std::equal(out, out + n, expected.temperatures.begin()))
          << "n " << n << ", offset " << offset;
      ASSERT_TRUE(std::all_of(buffer.data(), out, [](std::int32_t v) { return v == kUntouched; }))
          << "n " << n << ", offset " << offset;
      ASSERT_TRUE(std::all_of(out + n, buffer.data() + buffer.size(),
                              [](std::int32_t v) { return v == kUntouched; }))
          << "n " << n << ", offset " << offset;
      ASSERT_TRUE(std::equal(history.words, history.words + kGlibcLag, expected.last.begin()))
          << "n " << n << ", offset " << offset;
    }
  }
}

TEST_P(GlibcStep, DoesNothingForNonPositiveCounts) {
  generatorState start{};
  for (int j = 0; j < kGlibcLag; ++j) start.words[j] = static_cast<std::uint32_t>(j) * 77u;
  expectNothingForNonPositiveCounts(GetParam(), start);
}

INSTANTIATE_TEST_SUITE_P(InThisBuild, GlibcStep,
                         testing::ValuesIn(glibcSteps().steps,
                                           glibcSteps().steps + glibcSteps().count),
                         nameOf);

// The fill's step is the widest this CPU runs.
TEST(GlibcSteps, TheFillsStepFollowsTheRecurrence) {
  generatorState start{};
  for (int j = 0; j < kGlibcLag; ++j) {
    start.words[j] = 0x9E3779B9u * static_cast<std::uint32_t>(j + 3);
  }
  const std::int64_t n = 12345;
  const Continuation expected = byRecurrence(start, n);
  const stepRun got = runStep(glibcSteps().steps[0], start, n);
  EXPECT_EQ(got.temperatures, expected.temperatures);
  EXPECT_TRUE(std::equal(got.state.words, got.state.words + kGlibcLag, expected.last.begin()));
}

}  // namespace
