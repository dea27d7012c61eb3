#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "case_name.h"
#include "input/microsoft.h"
#include "input/parkMiller.h"
#include "input/steps.h"
#include "input/temperatureRange.h"
#include "microsoft_reference.h"
#include "step_harness.h"

namespace {

using namespace spans;

using Elements = stepTemperatures;

// Each generator written out once more, independently of the models: the
// state after one call, and the value that call returns.
struct Reference {
  std::uint32_t (*next)(std::uint32_t);
  int (*value)(std::uint32_t);
};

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
      Elements expected;
      std::uint32_t s = start;
      for (std::int64_t i = 0; i < n; ++i) {
        s = reference.next(s);
        expected.push_back(temperatureOf(reference.value(s)));
      }
      const stepRun got = runStep(GetParam().oneStep, generatorState{{start}}, n);
      ASSERT_EQ(got.temperatures, expected) << "start " << start << ", n " << n;
      ASSERT_EQ(got.state.words[0], s) << "start " << start << ", n " << n;
    }
  }
}

// Fills whose first and last temperatures lie off a 64-byte line's start,
// short of, at and past the length from which the step streams: the
// temperatures, the state after them, and nothing written before out or
// past its n elements.
TEST_P(OneWordStep, FillsOffALinesAlignmentAndAcrossTheStreamingLength) {
  const step& s = GetParam().oneStep;
  const Reference& reference = GetParam().reference;
  std::vector<std::int64_t> lengths = {100003, 4 * s.lanes * 1000 + s.lanes - 1};
  if (s.streamFrom > 0) {
    for (const std::int64_t d : {-1, 0, 1, 4 * s.lanes + 3}) lengths.push_back(s.streamFrom + d);
  }
  constexpr std::int32_t kUntouched = -7;
  constexpr std::size_t kLine = 16;  // elements in a 64-byte line
  const std::uint32_t start = GetParam().starts.back();
  for (const std::int64_t n : lengths) {
    Elements expected;
    std::uint32_t after = start;
    for (std::int64_t i = 0; i < n; ++i) {
      after = reference.next(after);
      expected.push_back(temperatureOf(reference.value(after)));
    }
    for (const std::size_t offset : {std::size_t{0}, std::size_t{1}, std::size_t{5}, kLine - 1}) {
      Elements buffer(static_cast<std::size_t>(n) + 3 * kLine, kUntouched);
      const auto address = reinterpret_cast<std::uintptr_t>(buffer.data());
      const std::size_t lineStart = (kLine - address / sizeof(std::int32_t) % kLine) % kLine;
      std::int32_t* const out = buffer.data() + lineStart + kLine + offset;
      generatorState state{{start}};
      s.advance(state, out, n);
      ASSERT_TRUE(std::equal(out, out + n, expected.begin())) << "n " << n << ", offset " << offset;
      ASSERT_TRUE(std::all_of(buffer.data(), out, [](std::int32_t v) { return v == kUntouched; }))
          << "n " << n << ", offset " << offset;
      ASSERT_TRUE(std::all_of(out + n, buffer.data() + buffer.size(),
                              [](std::int32_t v) { return v == kUntouched; }))
          << "n " << n << ", offset " << offset;
      ASSERT_EQ(state.words[0], after) << "n " << n << ", offset " << offset;
    }
  }
}

TEST_P(OneWordStep, DoesNothingForNonPositiveCounts) {
  expectNothingForNonPositiveCounts(GetParam().oneStep, generatorState{{GetParam().starts.back()}});
}

INSTANTIATE_TEST_SUITE_P(InThisBuild, OneWordStep, testing::ValuesIn(stepCases()), byCaseName());

}  // namespace
