// The fill against rand() and srand() pairs of this program's own
// (stand_in_rand.cpp): each C library generator the fill knows, on every
// platform that lets a program define the two, and the near ones it must
// refuse.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "first_fill.h"
#include "input/fillRandom.h"
#include "input/temperatureRange.h"
#include "stand_in_generators.h"

// Failure messages name the generator rather than dump its bytes.
void PrintTo(const standInCase& c, std::ostream* out) { *out << c.name; }

namespace {

using namespace spans;

using Elements = std::vector<std::int32_t>;

// Seeds where the generators part (0, the multiples of 2^31 - 1 and their
// neighbours, the top of the range), then ordinary ones.
constexpr unsigned kSeeds[] = {0u,          1u,          2147483646u, 2147483647u, 2147483648u,
                               4294967294u, 4294967295u, 12345u,      20261221u};

// Every length up to 300 (every rest of every width's round), the ends of
// the rounds once more, and long ones.
std::vector<std::int32_t> lengths() {
  std::vector<std::int32_t> out;
  for (std::int32_t n = 1; n <= 300; ++n) out.push_back(n);
  for (const std::int32_t n : {1023, 1024, 1025, 4097, 65536, 100003}) out.push_back(n);
  return out;
}

// The fills of every length one after another from `seed`, each followed
// by one rand() call, by `path`, and whether every fill was the path's own.
struct Draw {
  Elements drawn;
  bool own = true;
};

Draw drawAll(fillPath path, unsigned seed) {
  std::srand(seed);
  Draw draw;
  for (const std::int32_t n : lengths()) {
    const std::size_t at = draw.drawn.size();
    draw.drawn.resize(at + static_cast<std::size_t>(n));
    draw.own = fillOf(path)(draw.drawn.data() + at, n) && draw.own;
    draw.drawn.push_back(std::rand());
  }
  return draw;
}

class StandIn : public testing::TestWithParam<standInCase> {
 protected:
  void SetUp() override { useStandIn(GetParam().generator); }
};

TEST_P(StandIn, IsRecognisedAsItsOwnModelOrRefused) {
  EXPECT_EQ(fillPathName(recogniseFillPath()), std::string(fillPathName(GetParam().expected)));
}

TEST_P(StandIn, IsRefusedByEveryOtherModel) {
  for (int i = 0; i < static_cast<int>(fillPath::perCall); ++i) {  // every model
    const auto model = static_cast<fillPath>(i);
    if (model == GetParam().expected) continue;
    EXPECT_FALSE(pathMatchesRand(model)) << fillPathName(model);
  }
}

// By the path the fill's check chose: a model's own generator is filled by that
// model, exact, and a near one by calls, never with other temperatures.
TEST_P(StandIn, FillsWhatRandWouldAndLeavesRandWhereItWould) {
  const fillPath path = recogniseFillPath();
  for (const unsigned seed : kSeeds) {
    const Draw got = drawAll(path, seed);
    EXPECT_TRUE(got.own) << "seed " << seed << ": a fill fell back to calls";
    ASSERT_EQ(got.drawn, drawAll(fillPath::perCall, seed).drawn) << "seed " << seed;
  }
}

// The first fill of a fresh process after srand, with nothing chosen
// before it: every generator, known or not, gets rand()'s own values and
// sequence, and the path expected of it, which later fills follow.
TEST_P(StandIn, FirstFillInAFreshProcessWritesWhatRandWould) {
  SPANS_EXPECT_FIRST_FILLS_EXACT(useStandIn(GetParam().generator), &GetParam().expected);
}

// So that a new model is tested as its own generator's, not only refused
// by the others: each has the stand-in of its C library's generator (glibc's
// is its random() itself, so on glibc alone).
TEST(StandIns, EveryModelHasItsCLibrarysGenerator) {
  for (int i = 0; i < static_cast<int>(fillPath::perCall); ++i) {
    const auto model = static_cast<fillPath>(i);
#if !defined(__GLIBC__)
    if (model == fillPath::glibc) continue;
#endif
    int found = 0;
    for (int k = 0; k < standInCaseCount(); ++k) {
      found += standInCases()[k].library && standInCases()[k].expected == model;
    }
    EXPECT_EQ(found, 1) << fillPathName(model);
  }
}

INSTANTIATE_TEST_SUITE_P(Generators, StandIn,
                         testing::ValuesIn(standInCases(), standInCases() + standInCaseCount()),
                         byCaseName());

}  // namespace
