#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "case_name.h"
#include "input/fillRandom.h"
#include "input/glibc.h"
#include "input/microsoft.h"
#include "input/steps.h"
#include "input/temperatureRange.h"

namespace {

using namespace spans;

using Elements = std::vector<std::int32_t>;

TEST(FillRandom, WritesEveryTemperatureFrom1To120AndNothingElse) {
  std::srand(1);
  Elements arr(240000, 0);
  fillRandom(arr.data(), static_cast<std::int32_t>(arr.size()));
  std::vector<int> seen(kHighestTemperature + 1, 0);
  for (std::int32_t v : arr) {
    ASSERT_GE(v, kLowestTemperature);
    ASSERT_LE(v, kHighestTemperature);
    ++seen[static_cast<std::size_t>(v)];
  }
  for (int v = kLowestTemperature; v <= kHighestTemperature; ++v) {
    EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << "temperature " << v;
  }
}

// What n calls of rand() % 120 + 1 give, and the rand() call after them.
struct RandDraw {
  Elements temperatures;
  int next;
};

RandDraw drawWithRand(std::int32_t n) {
  RandDraw draw;
  for (std::int32_t i = 0; i < n; ++i)
    draw.temperatures.push_back(std::rand() % kTemperatureValues + kLowestTemperature);
  draw.next = std::rand();
  return draw;
}

RandDraw drawWithFill(fillPath path, std::int32_t n) {
  RandDraw draw;
  draw.temperatures.assign(static_cast<std::size_t>(n), 0);
  fillRandomBy(path, draw.temperatures.data(), n);
  draw.next = std::rand();
  return draw;
}

// Seeds at the edges of srand's unsigned argument (glibc takes 0 as 1, and
// stores 2^31 and above as negative seeds), then random ones.
std::vector<unsigned> seeds() {
  std::vector<unsigned> out = {0u, 1u, 2u, 2147483647u, 2147483648u, 4294967295u};
  // The fixed seed gives the same ten extra seeds on every run, so a failure can be repeated.
  std::mt19937 generator(7);
  for (int k = 0; k < 10; ++k) out.push_back(static_cast<unsigned>(generator()));
  return out;
}

// The path the fill's check chose here and calls.
std::vector<fillPath> pathsHere() { return {chosenFillPath(), fillPath::perCall}; }

class FillRandomPath : public testing::TestWithParam<fillPath> {};

TEST_P(FillRandomPath, WritesWhatRandWouldForEverySeedAndSmallLength) {
  for (unsigned seed : seeds()) {
    for (std::int32_t n = 1; n <= 100; ++n) {
      std::srand(seed);
      const RandDraw expected = drawWithRand(n);
      std::srand(seed);
      const RandDraw got = drawWithFill(GetParam(), n);
      ASSERT_EQ(got.temperatures, expected.temperatures) << "seed " << seed << ", n " << n;
      ASSERT_EQ(got.next, expected.next) << "seed " << seed << ", n " << n;
    }
  }
}

TEST_P(FillRandomPath, ContinuesOneSequenceAcrossSplitFillsAndRandCalls) {
  // Lengths that cross the generator's 31-word state and the fill's internal
  // blocks at different offsets.
  const std::int32_t lengths[] = {1, 30, 31, 32, 45, 46, 47, 4095, 4096, 4097, 12345, 3, 100000};
  for (unsigned seed : {1u, 2147483648u, 987654321u}) {
    std::srand(seed);
    Elements expected;
    for (std::int32_t n : lengths) {
      const RandDraw draw = drawWithRand(n);
      expected.insert(expected.end(), draw.temperatures.begin(), draw.temperatures.end());
      expected.push_back(draw.next);
    }
    std::srand(seed);
    Elements got;
    for (std::int32_t n : lengths) {
      const RandDraw draw = drawWithFill(GetParam(), n);
      got.insert(got.end(), draw.temperatures.begin(), draw.temperatures.end());
      got.push_back(draw.next);
    }
    ASSERT_EQ(got, expected) << "seed " << seed;
  }
}

TEST_P(FillRandomPath, NonPositiveCountTouchesNeitherArrayNorGenerator) {
  for (std::int32_t n : {0, -1, -2147483647 - 1}) {
    std::srand(99);
    const int first = std::rand();
    std::srand(99);
    Elements arr(4, -9);
    fillRandomBy(GetParam(), arr.data(), n);
    EXPECT_EQ(arr, Elements(4, -9));
    EXPECT_EQ(std::rand(), first);
  }
}

INSTANTIATE_TEST_SUITE_P(ChosenAndCalls, FillRandomPath, testing::ValuesIn(pathsHere()),
                         [](const testing::TestParamInfo<fillPath>& testInfo) {
                           // The prefix keeps the two names distinct even when the chosen path is
                           // perCall itself, as GoogleTest requires unique names.
                           return std::string(testInfo.index == 0 ? "Chosen" : "Calls") +
                                  fillPathName(testInfo.param);
                         });

// Where setstate switches rand()'s buffer (glibc), the fill's check runs on
// a private copy of the generator and leaves the caller's alone.
bool privateGeneratorAvailable() {
  glibcBuffer probe;
  char* const callers = swapGlibcBuffer(probe.buffer());
  if (callers == nullptr) return false;
  swapGlibcBuffer(callers);
  return true;
}

// The C libraries whose generator is known from their documentation and
// source; anywhere else the fill's check's verdict stands unchecked.
TEST(FillRandom, RecognisesTheGeneratorOfThisCLibrary) {
#if defined(__GLIBC__)
  EXPECT_STREQ(fillPathName(chosenFillPath()), "Glibc");
#elif defined(_WIN32)
  EXPECT_STREQ(fillPathName(chosenFillPath()), "Microsoft");
#else
  GTEST_SKIP() << "this C library's generator is not known here; the fill's check chose "
               << fillPathName(chosenFillPath());
#endif
}

TEST(FillRandom, EveryOtherModelIsRefusedHere) {
  for (int i = 0; i < static_cast<int>(fillPath::perCall); ++i) {  // every model
    const auto model = static_cast<fillPath>(i);
    if (model != chosenFillPath()) {
      EXPECT_FALSE(pathMatchesRand(model)) << fillPathName(model);
    }
  }
}

TEST(FillRandom, FollowsTheChosenPath) {
  std::srand(4242);
  const RandDraw expected = drawWithFill(chosenFillPath(), 5000);
  std::srand(4242);
  Elements arr(5000);
  fillRandom(arr.data(), 5000);
  EXPECT_EQ(arr, expected.temperatures);
  EXPECT_EQ(std::rand(), expected.next);
}

bool offByOne(std::int32_t* arr, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) arr[i] = std::rand() % kTemperatureValues;
  return true;
}
bool drawsOneTooMany(std::int32_t* arr, std::int32_t n) {
  fillRandomBy(fillPath::perCall, arr, n);
  (void)std::rand();
  return true;
}
bool wrongOnlyAfterTheState(std::int32_t* arr, std::int32_t n) {
  fillRandomBy(fillPath::perCall, arr, n);
  if (n > kGlibcLag) arr[kGlibcLag] = arr[kGlibcLag] % kTemperatureValues + kLowestTemperature;
  return true;
}
// One temperature wrong where a fill ends exactly at the end of a round of the
// fill's one-word lane step (n = 64 for the 16-lane one), or of the first
// vector of glibc's (after its warm-up): the kind of fault a step makes in
// its last temperatures, which only a fill of that length shows. Without
// lane steps the plain step's round and vector are one call, and every fill
// ends at them.
void wrongLast(std::int32_t* arr, std::int32_t n) {
  arr[n - 1] = arr[n - 1] % kTemperatureValues + kLowestTemperature;
}
bool wrongOnlyAtARoundsEnd(std::int32_t* arr, std::int32_t n) {
  fillRandomBy(fillPath::perCall, arr, n);
  const step& s = microsoftSteps().steps[0];
  if (n > s.warmUp && (n - s.warmUp) % s.round == 0) wrongLast(arr, n);
  return true;
}
bool wrongOnlyAtTheFirstVectorsEnd(std::int32_t* arr, std::int32_t n) {
  fillRandomBy(fillPath::perCall, arr, n);
  const step& s = glibcSteps().steps[0];
  if (n == s.warmUp + s.lanes) wrongLast(arr, n);
  return true;
}
// Right temperatures, but made by calls where its model did not apply.
bool fellBackToCalls(std::int32_t* arr, std::int32_t n) {
  fillRandomBy(fillPath::perCall, arr, n);
  return false;
}
bool chosen(std::int32_t* arr, std::int32_t n) { return fillOf(chosenFillPath())(arr, n); }
bool perCall(std::int32_t* arr, std::int32_t n) { return fillOf(fillPath::perCall)(arr, n); }

struct Candidate {
  const char* name;
  fillFunction fill;
  // The verdict fillMatchesRand must give for this fill.
  bool matches;
};

// Failure messages name the candidate rather than dump its bytes.
void PrintTo(const Candidate& c, std::ostream* out) { *out << c.name; }

class FillMatchesRand : public testing::TestWithParam<Candidate> {};

// Where there is no private copy, the fill's check leaves rand() seeded by itself,
// which its contract says.
TEST_P(FillMatchesRand, JudgesTheCandidateAndLeavesTheCallersGeneratorAlone) {
  std::srand(31337);
  (void)std::rand();
  const RandDraw expected = drawWithRand(40);
  std::srand(31337);
  (void)std::rand();
  EXPECT_EQ(fillMatchesRand(GetParam().fill), GetParam().matches);
  if (privateGeneratorAvailable()) {
    EXPECT_EQ(drawWithRand(40).temperatures, expected.temperatures);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, FillMatchesRand,
    testing::Values(Candidate{"Chosen", chosen, true}, Candidate{"PerCall", perCall, true},
                    Candidate{"FellBackToCalls", fellBackToCalls, false},
                    Candidate{"OffByOne", offByOne, false},
                    Candidate{"DrawsOneTooMany", drawsOneTooMany, false},
                    Candidate{"WrongOnlyAfterTheState", wrongOnlyAfterTheState, false},
                    Candidate{"WrongOnlyAtARoundsEnd", wrongOnlyAtARoundsEnd, false},
                    Candidate{"WrongOnlyAtTheFirstVectorsEnd", wrongOnlyAtTheFirstVectorsEnd,
                              false}),
    byCaseName());

}  // namespace
