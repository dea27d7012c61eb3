#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "case_name.h"
#include "input/glibc.h"
#include "input/microsoft.h"
#include "input/parkMiller.h"
#include "input/steps.h"
#include "input/temperatureRange.h"
#include "step_harness.h"

namespace {

using namespace spans;

using Values = stepValues;

// Each generator written out once more, independently of the models: the
// state after one call, and the value that call returns.
struct Reference {
  std::uint32_t (*next)(std::uint32_t);
  int (*value)(std::uint32_t);
};

std::uint32_t microsoftByHand(std::uint32_t s) { return s * 214013u + 2531011u; }
int microsoftValue(std::uint32_t s) { return static_cast<int>(s >> 16 & 32767u); }
std::uint32_t parkMillerByHand(std::uint32_t x) {
  return static_cast<std::uint32_t>(x * std::uint64_t{16807} % 2147483647u);
}
int darwinValue(std::uint32_t x) { return static_cast<int>(x); }
int freeBsdValue(std::uint32_t x) { return static_cast<int>(x) - 1; }

struct StepCase {
  std::string name;
  step oneStep;
  Reference reference;
  std::vector<std::uint32_t> starts;  // states the generator can hold after a call
};

std::vector<StepCase> stepCases() {
  std::mt19937 generator(5);
  const auto random31 = [&generator] {
    return static_cast<std::uint32_t>(generator() % 2147483646u) + 1u;
  };
  const std::vector<std::uint32_t> microsoftStarts = {0u, 0xFFFFFFFFu, 0x80000000u,
                                                      static_cast<std::uint32_t>(generator())};
  // x from 1 to 2^31 - 2: both ends, Darwin's stand-in for 0, one at random.
  const std::vector<std::uint32_t> parkMillerStarts = {1u, 2147483646u, 123459876u, random31()};
  std::vector<StepCase> out;
  const auto add = [&out](const char* model, const stepList& list, Reference reference,
                          const std::vector<std::uint32_t>& starts) {
    for (int i = 0; i < list.count; ++i) {
      out.push_back({std::string(model) + list.steps[i].name, list.steps[i], reference, starts});
    }
  };
  add("Microsoft", microsoftSteps(), {microsoftByHand, microsoftValue}, microsoftStarts);
  add("ParkMillerDarwin", parkMillerSteps<parkMillerVariant::darwin>(),
      {parkMillerByHand, darwinValue}, parkMillerStarts);
  add("ParkMillerFreeBsd", parkMillerSteps<parkMillerVariant::freeBsd>(),
      {parkMillerByHand, freeBsdValue}, parkMillerStarts);
  return out;
}

// Every length up to 300, past several rounds of the widest step (four
// registers of 16 lanes) with every rest, and long ones.
std::vector<std::int64_t> lengths() { return lengthsUpTo(300, {4095, 4096, 4097, 100003}); }

// Failure messages name the step rather than dump its bytes.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class OneWordStep : public testing::TestWithParam<StepCase> {};

TEST_P(OneWordStep, FollowsTheGeneratorAndLeavesTheStateAfterTheLastCall) {
  const Reference& reference = GetParam().reference;
  for (const std::uint32_t start : GetParam().starts) {
    for (const std::int64_t n : lengths()) {
      Values expected;
      std::uint32_t s = start;
      for (std::int64_t i = 0; i < n; ++i) {
        s = reference.next(s);
        expected.push_back(temperatureOf(reference.value(s)));
      }
      const stepRun got = runStep(GetParam().oneStep, generatorState{{start}}, n);
      ASSERT_EQ(got.values, expected) << "start " << start << ", n " << n;
      ASSERT_EQ(got.state.words[0], s) << "start " << start << ", n " << n;
    }
  }
}

TEST_P(OneWordStep, DoesNothingForNonPositiveCounts) {
  expectNothingForNonPositiveCounts(GetParam().oneStep, generatorState{{GetParam().starts.back()}});
}

INSTANTIATE_TEST_SUITE_P(InThisBuild, OneWordStep, testing::ValuesIn(stepCases()), byCaseName());

// Every model's list: a step of each width the CPU runs, from the widest,
// and the plain one last; the widest the CPU has (x86-64 builds have the
// 8- and 16-lane units whatever their flags, and the CPU decides).
TEST(Steps, EveryModelHasEachWidthTheCpuRunsWidestFirstAndThePlainStepLast) {
#if defined(SPANS_LANES16) && defined(SPANS_LANES8)
  const int widest = __builtin_cpu_supports("avx512f") ? 16
                     : __builtin_cpu_supports("avx2")  ? 8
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

}  // namespace
