// The steps this CPU runs (steps.cpp): which widths each model's list
// holds, in which order, and from which length each step streams.

#include "input/steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "input/glibc.h"
#include "input/microsoft.h"
#include "input/parkMiller.h"

namespace {

using namespace spans;

// Every model's list: a step of each width the CPU runs, from the widest,
// and the plain one last; the widest the CPU has (x86-64 builds have the
// 8- and 16-lane files whatever their flags, and the CPU decides).
TEST(Steps, EveryModelHasEachWidthTheCpuRunsWidestFirstAndThePlainStepLast) {
#if defined(SPANS_LANES16) && defined(SPANS_LANES8)
  const int widest = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") ? 16
                     : __builtin_cpu_supports("avx2")                                        ? 8
                                                                                             : 4;
#elif defined(SPANS_VECTOR_STEPS)
  const int widest = 4;
#else
  const int widest = 1;
#endif
  const laneTables& runnable = runnableLaneTables();
  EXPECT_EQ(runnable.count > 0 ? runnable.tables[0]->lanes : 1, widest);
  std::vector<int> expected;
  for (int lanes = widest; lanes >= 4; lanes /= 2) expected.push_back(lanes);
  expected.push_back(1);
  for (const stepList* list :
       {&glibcSteps(), &microsoftSteps(), &parkMillerSteps<parkMillerVariant::darwin>(),
        &parkMillerSteps<parkMillerVariant::freeBsd>()}) {
    std::vector<int> lanes;
    for (int i = 0; i < list->count; ++i) lanes.push_back(list->steps[i].lanes);
    EXPECT_EQ(lanes, expected) << list->steps[0].name;
  }
}

// Where the lane steps stream: every lane step on x86-64, from one length
// for all; the plain steps never.
TEST(Steps, TheLaneStepsStreamFromOneLengthOnX86AndThePlainOnesNever) {
  std::vector<std::int64_t> laneLengths;
  for (const stepList* list :
       {&glibcSteps(), &microsoftSteps(), &parkMillerSteps<parkMillerVariant::darwin>(),
        &parkMillerSteps<parkMillerVariant::freeBsd>()}) {
    for (int i = 0; i < list->count; ++i) {
      const step& s = list->steps[i];
      if (s.lanes == 1) {
        EXPECT_EQ(s.streamFrom, 0) << s.name;
      } else {
        laneLengths.push_back(s.streamFrom);
      }
    }
  }
#if defined(__x86_64__) || defined(_M_X64)
  if (laneLengths.empty()) GTEST_SKIP() << "this build has no lane steps";
  for (const std::int64_t length : laneLengths) {
    EXPECT_EQ(length, laneLengths[0]);
    EXPECT_GE(length, std::int64_t{1} << 16) << "a fill that stays in the cache keeps it there";
  }
#else
  for (const std::int64_t length : laneLengths) EXPECT_EQ(length, 0);
#endif
}

}  // namespace
