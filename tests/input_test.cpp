/*
 * Tests seeding from the clock, the random fill and the array printer. The fill tests seed rand(),
 * draw with plain calls, seed again alike and draw with the fill, so both runs start from one
 * state and must agree. A draw also holds the rand() call after its values, which shows whether
 * the fill left the generator where the plain calls would. The generator is shared by the whole
 * program, so each comparison has to seed it first.
 */
#include "driver/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "driver/randSequence.h"

namespace {

using Values = std::vector<std::int32_t>;

TEST(SeedFromClock, SeedsWithTheCalendarSecond) {
  // Retried when the second turns between the two seedings.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // This read and the one after the draws enclose both seedings, so an unchanged second means
    // both used the same seed.
    const std::time_t before = std::time(nullptr);
    seedFromClock();
    // Braced initialisers run left to right, so the array holds the calls in order.
    const int seeded[3] = {std::rand(), std::rand(), std::rand()};
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const int expected[3] = {std::rand(), std::rand(), std::rand()};
    if (std::time(nullptr) != before) continue;
    EXPECT_TRUE(std::equal(seeded, seeded + 3, expected));
    return;
  }
  FAIL() << "the calendar second kept turning";
}

TEST(FillRandom, WritesEveryValueFrom1To120AndNothingElse) {
  std::srand(1);
  // About 2000 draws for each of the 120 values, and the fixed seed makes the outcome repeatable.
  Values arr(240000, 0);
  fillRandom(arr.data(), static_cast<std::int32_t>(arr.size()));
  // One counter more than there are values, so that a value is its own index; slot 0 stays unused.
  // The range assertions come before the increment and keep that index in bounds.
  std::vector<int> seen(121, 0);
  for (std::int32_t v : arr) {
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 120);
    ++seen[static_cast<std::size_t>(v)];
  }
  for (int v = 1; v <= 120; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << "value " << v;
}

// What n calls of rand() % 120 + 1 give, and the rand() call after them.
struct RandDraw {
  Values values;
  int next;
};

// For n of 0 or less there are no values, but next still takes one call from the generator.
RandDraw drawWithRand(std::int32_t n) {
  RandDraw draw;
  for (std::int32_t i = 0; i < n; ++i) draw.values.push_back(std::rand() % 120 + 1);
  draw.next = std::rand();
  return draw;
}

// The counterpart of drawWithRand for one path. n must not be negative, since it is cast to an
// unsigned size. The array starts as zeros, which no draw can give, so an element left unwritten
// shows up as a difference.
RandDraw drawWithFill(fillPath path, std::int32_t n) {
  RandDraw draw;
  draw.values.assign(static_cast<std::size_t>(n), 0);
  fillRandomBy(path, draw.values.data(), n);
  draw.next = std::rand();
  return draw;
}

// Seeds at the edges of srand's unsigned argument (0 is taken as 1; 2^31
// and above are negative as the signed seed the generator stores), then
// random ones.
std::vector<unsigned> seeds() {
  std::vector<unsigned> out = {0u, 1u, 2u, 2147483647u, 2147483648u, 4294967295u};
  // A fixed seed, so every run tests the same ten extra seeds.
  std::mt19937 generator(7);
  for (int k = 0; k < 10; ++k) out.push_back(static_cast<unsigned>(generator()));
  return out;
}

class FillRandomPath : public testing::TestWithParam<fillPath> {};

TEST_P(FillRandomPath, WritesWhatRandWouldForEverySeedAndSmallLength) {
  for (unsigned seed : seeds()) {
    for (std::int32_t n = 1; n <= 100; ++n) {
      std::srand(seed);
      const RandDraw expected = drawWithRand(n);
      std::srand(seed);
      const RandDraw got = drawWithFill(GetParam(), n);
      ASSERT_EQ(got.values, expected.values) << "seed " << seed << ", n " << n;
      ASSERT_EQ(got.next, expected.next) << "seed " << seed << ", n " << n;
    }
  }
}

// The call after each fill goes into the same list as the values, and it moves the start of the
// next fill. The first fill takes call 1 and its next is call 2; the second fill takes calls 3 to
// 32, next is 33, and the third starts at call 34. A fill that leaves the state wrong therefore
// spoils everything after it.
TEST_P(FillRandomPath, ContinuesOneSequenceAcrossSplitFillsAndRandCalls) {
  // Lengths that cross the generator's 31-word state and the fill's internal
  // blocks at different offsets.
  const std::int32_t lengths[] = {1, 30, 31, 32, 45, 46, 47, 4095, 4096, 4097, 12345, 3, 100000};
  for (unsigned seed : {1u, 2147483648u, 987654321u}) {
    std::srand(seed);
    Values expected;
    for (std::int32_t n : lengths) {
      const RandDraw draw = drawWithRand(n);
      expected.insert(expected.end(), draw.values.begin(), draw.values.end());
      expected.push_back(draw.next);
    }
    std::srand(seed);
    Values got;
    for (std::int32_t n : lengths) {
      const RandDraw draw = drawWithFill(GetParam(), n);
      got.insert(got.end(), draw.values.begin(), draw.values.end());
      got.push_back(draw.next);
    }
    ASSERT_EQ(got, expected) << "seed " << seed;
  }
}

TEST_P(FillRandomPath, NonPositiveCountTouchesNeitherArrayNorGenerator) {
  // The last entry is the lowest 32-bit integer. Written as -2147483648 its literal would have a
  // wider type than the others, and the list would have no single element type.
  for (std::int32_t n : {0, -1, -2147483647 - 1}) {
    std::srand(99);
    const int first = std::rand();
    std::srand(99);
    // -9 lies outside 1 to 120, so any value written by a fill would be noticed.
    Values arr(4, -9);
    fillRandomBy(GetParam(), arr.data(), n);
    EXPECT_EQ(arr, Values(4, -9));
    EXPECT_EQ(std::rand(), first);
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, FillRandomPath,
                         testing::Values(fillPath::fromState, fillPath::perCall),
                         [](const testing::TestParamInfo<fillPath>& testInfo) {
                           // Any path but fromState gets the name PerCall, so a third path needs a
                           // name of its own: test names within a suite must be unique.
                           return testInfo.param == fillPath::fromState ? "FromState" : "PerCall";
                         });

TEST(FillRandom, TakesTheFastPathOnThisPlatform) {
#if defined(__GLIBC__)
  EXPECT_EQ(chosenFillPath(), fillPath::fromState);
#else
  GTEST_SKIP() << "the generator's state is only read on glibc";
#endif
}

TEST(FillRandom, FollowsTheChosenPath) {
  std::srand(4242);
  const RandDraw expected = drawWithFill(chosenFillPath(), 5000);
  std::srand(4242);
  Values arr(5000);
  fillRandom(arr.data(), 5000);
  EXPECT_EQ(arr, expected.values);
  EXPECT_EQ(std::rand(), expected.next);
}

// Gives 0 to 119, each value one below the right one.
void offByOne(std::int32_t* arr, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) arr[i] = std::rand() % 120;
}
// The values are right, but the generator ends one call too far, so only a look at the rand() call
// after the fill can reject this one.
void drawsOneTooMany(std::int32_t* arr, std::int32_t n) {
  fillRandomBy(fillPath::perCall, arr, n);
  (void)std::rand();
}
// Changes the 32nd value alone: 57 becomes 58, and 120 becomes 1, so it is wrong whatever was
// drawn. Fills of up to 31 values stay correct, and a check must compare more than that to notice.
void wrongOnlyAfterTheState(std::int32_t* arr, std::int32_t n) {
  fillRandomBy(fillPath::perCall, arr, n);
  if (n > 31) arr[31] = arr[31] % 120 + 1;
}
void fromState(std::int32_t* arr, std::int32_t n) { fillRandomBy(fillPath::fromState, arr, n); }
void perCall(std::int32_t* arr, std::int32_t n) { fillRandomBy(fillPath::perCall, arr, n); }

// A fill to be judged, and in matches the verdict expected of fillMatchesRand.
struct Candidate {
  const char* name;
  fillFunction fill;
  bool matches;
};

class FillMatchesRand : public testing::TestWithParam<Candidate> {};

// The call after srand moves the generator off its freshly seeded state, so a check that merely
// seeded again with the same number would be caught. The 40 values drawn afterwards outnumber the
// 31 words of state.
TEST_P(FillMatchesRand, JudgesTheCandidateAndLeavesTheCallersGeneratorAlone) {
  std::srand(31337);
  (void)std::rand();
  const RandDraw expected = drawWithRand(40);
  std::srand(31337);
  (void)std::rand();
  EXPECT_EQ(fillMatchesRand(GetParam().fill), GetParam().matches);
  EXPECT_EQ(drawWithRand(40).values, expected.values);
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, FillMatchesRand,
    testing::Values(Candidate{"FromState", fromState, true}, Candidate{"PerCall", perCall, true},
                    Candidate{"OffByOne", offByOne, false},
                    Candidate{"DrawsOneTooMany", drawsOneTooMany, false},
                    Candidate{"WrongOnlyAfterTheState", wrongOnlyAfterTheState, false}),
    [](const testing::TestParamInfo<Candidate>& testInfo) { return testInfo.param.name; });

// The vector blocks against the recurrence itself, from states srand never
// makes (all bits set, all zero, random), over lengths around the blocks.
TEST(AdvanceRandSequence, FollowsTheRecurrenceFromAnyState) {
  std::mt19937 generator(11);
  randHistory starts[3];
  for (std::uint32_t& r : starts[0].r) r = 0xFFFFFFFFu;
  for (std::uint32_t& r : starts[1].r) r = 0;
  for (std::uint32_t& r : starts[2].r) r = static_cast<std::uint32_t>(generator());
  for (const randHistory& start : starts) {
    for (std::int64_t n : {1, 14, 15, 16, 4110, 4111, 4112, 20000}) {
      // Holds the 31 starting words and grows by one word per step, so the indices from the end
      // always mean 31 and 3 words back. Sums wrap at 32 bits. With all bits set, the first sum is
      // 0xFFFFFFFE, halved 2147483647, which leaves 7 modulo 120 and gives the value 8.
      std::vector<std::uint32_t> r(start.r, start.r + kRandLag);
      Values expected;
      for (std::int64_t k = 0; k < n; ++k) {
        r.push_back(r[r.size() - 31] + r[r.size() - 3]);
        expected.push_back(static_cast<std::int32_t>((r.back() >> 1) % 120 + 1));
      }
      // A copy, because the call advances the history in place and start serves the other lengths
      // too.
      randHistory history = start;
      Values got(static_cast<std::size_t>(n));
      advanceRandSequence(history, got.data(), n);
      ASSERT_EQ(got, expected) << "n " << n;
      // The new history is the last 31 words, so for n = 1 it is 30 of the starting words and the
      // new one.
      ASSERT_TRUE(std::equal(history.r, history.r + kRandLag, r.end() - kRandLag)) << "n " << n;
    }
  }
}

std::string printed(const Values& arr, std::int32_t n) {
  std::FILE* out = std::tmpfile();
  EXPECT_NE(out, nullptr);
  printArray(arr.data(), n, out);
  // Reading may follow writing on the same stream only after repositioning, and the text begins at
  // the start.
  std::rewind(out);
  std::string text;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text.push_back(static_cast<char>(c));
  std::fclose(out);
  return text;
}

struct PrintCase {
  const char* name;
  Values arr;
  std::int32_t n;
  const char* text;
};

class PrintArray : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintArray, WritesTwoWideFieldsEachFollowedByABlankThenANewline) {
  EXPECT_EQ(printed(GetParam().arr, GetParam().n), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintArray,
    testing::Values(PrintCase{"WiderValuesPrintWhole", {5, 42, 120}, 3, " 5 42 120 \n"},
                    PrintCase{"NegativeAndSingleDigit", {-3, 7}, 2, "-3  7 \n"},
                    PrintCase{"OnlyTheFirstN", {1, 2, 3}, 2, " 1  2 \n"},
                    PrintCase{"EmptyPrintsTheNewlineAlone", {}, 0, "\n"},
                    PrintCase{"NegativeCountPrintsTheNewlineAlone", {1}, -4, "\n"}),
    [](const testing::TestParamInfo<PrintCase>& testInfo) { return testInfo.param.name; });

}  // namespace
