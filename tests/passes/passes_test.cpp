/*
 * Checks two passes that give, for each element, the number of consecutive elements just before it
 * that are strictly smaller. Fixed inputs with hand-written answers pin down each pass alone.
 * Random and shaped arrays, too long for written answers, are run through both passes and the
 * results compared. Each of these runs goes through a guarded buffer, whose margins are checked
 * after the pass has returned.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "passes/temperature.h"

namespace {

using Values = std::vector<std::int32_t>;
using Pass = void (*)(const std::int32_t*, std::int32_t, std::int32_t*);

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Runs a pass into a result buffer with guard zones on both sides, so a
// write outside result[0..n) is caught, as is an index left unwritten.
class GuardedResult {
 public:
  // Counts are never negative, so an entry still holding this value cannot match a known answer.
  static constexpr std::int32_t kSentinel = -777777;
  static constexpr std::size_t kGuard = 16;

  Values run(Pass pass, const Values& arr) {
    return run(pass, arr, static_cast<std::int32_t>(arr.size()));
  }

  // Takes n apart from arr's size so that a test can pass a count of zero or below with real
  // elements behind it. A positive n must not exceed arr.size(), or the pass would read past the
  // input.
  Values run(Pass pass, const Values& arr, std::int32_t n) {
    // A negative n is clamped before the cast, which would otherwise turn -1 into the largest
    // size_t.
    const std::size_t written = n > 0 ? static_cast<std::size_t>(n) : 0;
    // Refilling the whole buffer on every run keeps an earlier run's results from passing for this
    // one's.
    buffer_.assign(written + 2 * kGuard, kSentinel);
    pass(arr.data(), n, buffer_.data() + kGuard);
    return Values(buffer_.begin() + kGuard,
                  buffer_.begin() + static_cast<std::ptrdiff_t>(kGuard + written));
  }

  // Call it only after run(): until then buffer_ is empty and the indexes below lie outside it.
  bool guardsIntact() const {
    for (std::size_t k = 0; k < kGuard; ++k) {
      // Walks inwards from both ends at once: with n = 3 the buffer has 35 entries, and k = 0 to
      // 15 covers 0 to 15 and 34 down to 19, leaving out the results at 16 to 18.
      if (buffer_[k] != kSentinel || buffer_[buffer_.size() - 1 - k] != kSentinel) return false;
    }
    return true;
  }

 private:
  Values buffer_;
};

struct NamedPass {
  const char* name;
  Pass pass;
};

const NamedPass kPasses[] = {{"BackwardScan", temperatureUnoptimized},
                             {"StackPass", temperatureOptimized}};

struct KnownCase {
  const char* name;
  Values arr;
  Values expected;
};

// In Mixed, the 85 at index 6 counts 75, 70 and 60 and stops at 90, which gives 3. An equal value
// stops the count too, so the second 5 of {5, 5, 6} gets 0 and the 6 gets 2.
const KnownCase kKnownCases[] = {
    {"Empty", {}, {}},
    {"Single", {7}, {0}},
    {"Mixed", {30, 60, 90, 60, 70, 75, 85}, {0, 1, 2, 0, 1, 2, 3}},
    {"EqualStopsTheRun", {5, 5, 6}, {0, 0, 2}},
    {"StrictlyRising", {1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7}},
    {"NonIncreasing", {9, 9, 8, 8, 7, 3, 3}, {0, 0, 0, 0, 0, 0, 0}},
    {"AllEqual", {4, 4, 4, 4, 4}, {0, 0, 0, 0, 0}},
    {"ValleyThenPeak", {1, 3, 2, 4}, {0, 1, 0, 3}},
    {"LongFallThenRise", {9, 8, 7, 6, 5, 10}, {0, 0, 0, 0, 0, 5}},
    {"Extremes", {kMin, kMax, kMin, 0, kMax}, {0, 1, 0, 1, 2}},
    {"NegativeValues", {-5, -10, -3, -3, -1}, {0, 0, 2, 0, 4}},
    // The stack pass discards its first entry apart from the rest: each
    // depth of discards, ending on an empty stack, an equal entry or a
    // warmer one, and the warmest value itself on the stack.
    {"TwoDiscardsEmptyTheStack", {2, 1, 3}, {0, 0, 2}},
    {"ThreeDiscardsEmptyTheStack", {3, 2, 1, 4}, {0, 0, 0, 3}},
    {"TwoDiscardsStopAtAnEqual", {4, 3, 2, 4}, {0, 0, 0, 2}},
    {"ThreeDiscardsStopAtAWarmer", {9, 4, 3, 2, 5}, {0, 0, 0, 0, 3}},
    {"OneDiscardStopsAtTheWarmest", {kMax, kMax - 1, kMax}, {0, 0, 1}},
    {"DiscardsBelowTheWarmest", {kMax, 5, 1, 2, 3, 9, kMax}, {0, 0, 0, 1, 2, 4, 5}},
};

class KnownAnswers : public testing::TestWithParam<std::tuple<NamedPass, KnownCase>> {};

TEST_P(KnownAnswers, MatchTheSpanCounts) {
  const auto& [pass, known] = GetParam();
  GuardedResult guarded;
  EXPECT_EQ(guarded.run(pass.pass, known.arr), known.expected);
  EXPECT_TRUE(guarded.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(BothPasses, KnownAnswers,
                         testing::Combine(testing::ValuesIn(kPasses),
                                          testing::ValuesIn(kKnownCases)),
                         [](const testing::TestParamInfo<KnownAnswers::ParamType>& testInfo) {
                           return std::string(std::get<0>(testInfo.param).name) + "_" +
                                  std::get<1>(testInfo.param).name;
                         });

class NonPositiveCount : public testing::TestWithParam<std::tuple<NamedPass, std::int32_t>> {};

TEST_P(NonPositiveCount, WritesNothing) {
  const auto& [pass, n] = GetParam();
  GuardedResult guarded;
  // With no results the buffer is its 32 guard entries alone and the pass is handed the
  // seventeenth, so writing counts for the three elements would break the rear guard.
  EXPECT_TRUE(guarded.run(pass.pass, Values{3, 2, 1}, n).empty());
  EXPECT_TRUE(guarded.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(BothPasses, NonPositiveCount,
                         testing::Combine(testing::ValuesIn(kPasses), testing::Values(0, -1, kMin)),
                         [](const testing::TestParamInfo<NonPositiveCount::ParamType>& testInfo) {
                           const std::int32_t n = std::get<1>(testInfo.param);
                           // The counts are spelled out because a test name may not hold the minus
                           // sign of -1.
                           return std::string(std::get<0>(testInfo.param).name) + "_" +
                                  (n == 0    ? "Zero"
                                   : n == -1 ? "MinusOne"
                                             : "Int32Min");
                         });

// Both passes must agree element by element on every input.
void expectPassesAgree(const Values& arr) {
  // One buffer per pass, as a second run would overwrite the first one's guards before they are
  // checked.
  GuardedResult backwardScan;
  GuardedResult stackPass;
  const Values expected = backwardScan.run(temperatureUnoptimized, arr);
  const Values actual = stackPass.run(temperatureOptimized, arr);
  ASSERT_TRUE(backwardScan.guardsIntact());
  ASSERT_TRUE(stackPass.guardsIntact());
  ASSERT_EQ(actual, expected);
}

TEST(PassesAgree, OnRandomArraysOfVariedLengthAndRange) {
  // The fixed seed makes a failing round come back on the next run with the same standard library.
  std::mt19937 generator(20261220);
  // From all values equal, through many ties, to hardly any. The index round % 4 below relies on
  // there being four, each used in 50 rounds.
  const std::pair<std::int32_t, std::int32_t> ranges[] = {{1, 1}, {1, 2}, {1, 120}, {kMin, kMax}};
  std::uniform_int_distribution<int> length(0, 3000);
  for (int round = 0; round < 200; ++round) {
    const auto [low, high] = ranges[round % 4];
    std::uniform_int_distribution<std::int32_t> value(low, high);
    Values arr(static_cast<std::size_t>(length(generator)));
    for (auto& v : arr) v = value(generator);
    // The helper's failures point at its own lines, so the trace tells which array was at fault.
    SCOPED_TRACE("round " + std::to_string(round) + ", n = " + std::to_string(arr.size()));
    expectPassesAgree(arr);
  }
}

template <typename ValueAt>
Values generated(std::int32_t n, ValueAt valueAt) {
  Values arr(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) arr[static_cast<std::size_t>(i)] = valueAt(i, n);
  return arr;
}

struct Shape {
  const char* name;
  // A plain function pointer, so the lambdas below can capture nothing and get the length as n.
  std::int32_t (*valueAt)(std::int32_t i, std::int32_t n);
};

// For n = 1000 LongFallThenRise falls up to index 749, then jumps to 750, which is above all
// before it and counts all 750. Sawtooth's counts never pass 36, as the 36 ending the tooth before
// stops them.
const Shape kShapes[] = {
    {"Rising", [](std::int32_t i, std::int32_t) { return i; }},
    {"NonIncreasing", [](std::int32_t i, std::int32_t) { return 120 - i / 100; }},
    {"AllEqual", [](std::int32_t, std::int32_t) { return 42; }},
    // A fall longer than half the array, then a climb over all of it.
    {"LongFallThenRise", [](std::int32_t i, std::int32_t n) { return i < n / 4 * 3 ? -i : i; }},
    {"Sawtooth", [](std::int32_t i, std::int32_t) { return i % 37; }},
    {"ExtremesAlternating",
     [](std::int32_t i, std::int32_t) { return i % 3 == 0   ? kMin
                                               : i % 3 == 1 ? kMax
                                                            : 0; }},
};

class PassesAgreeOnShape : public testing::TestWithParam<std::tuple<Shape, std::int32_t>> {};

TEST_P(PassesAgreeOnShape, ElementByElement) {
  const auto& [shape, n] = GetParam();
  expectPassesAgree(generated(n, shape.valueAt));
}

// For lengths 1 to 3, n / 4 is 0, so LongFallThenRise has no fall there and only rises.
INSTANTIATE_TEST_SUITE_P(Shapes, PassesAgreeOnShape,
                         testing::Combine(testing::ValuesIn(kShapes),
                                          testing::Values(1, 2, 3, 1000, 10001)),
                         [](const testing::TestParamInfo<PassesAgreeOnShape::ParamType>& testInfo) {
                           return std::string(std::get<0>(testInfo.param).name) + "_" +
                                  std::to_string(std::get<1>(testInfo.param));
                         });

}  // namespace
