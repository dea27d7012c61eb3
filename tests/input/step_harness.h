#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "input/steps.h"

// What the tests of every model's steps share (glibc_steps_test.cpp,
// one_word_steps_test.cpp): a step run alone from a state, the lengths it
// is run for, and what it must do for a count that is not positive.

// Failure messages name the step rather than dump its bytes (found by
// argument-dependent lookup, so in the step's namespace).
namespace spans {
inline void PrintTo(const step& s, std::ostream* out) { *out << s.name; }
}  // namespace spans

using stepTemperatures = std::vector<std::int32_t>;

// What n calls of `s` from `start` write, and the state they leave.
struct stepRun {
  stepTemperatures temperatures;
  spans::generatorState state;
};

inline stepRun runStep(const spans::step& s, const spans::generatorState& start, std::int64_t n) {
  stepRun run{stepTemperatures(static_cast<std::size_t>(n)), start};
  s.advance(run.state, run.temperatures.data(), n);
  return run;
}

// Every length from 1 to `upTo`, then `more`.
inline std::vector<std::int64_t> lengthsUpTo(std::int64_t upTo,
                                             std::initializer_list<std::int64_t> more) {
  std::vector<std::int64_t> out;
  for (std::int64_t n = 1; n <= upTo; ++n) out.push_back(n);
  out.insert(out.end(), more);
  return out;
}

// For n = 0, -1 and the lowest count: `s` writes nothing and leaves every
// word of `start` as it was.
inline void expectNothingForNonPositiveCounts(const spans::step& s,
                                              const spans::generatorState& start) {
  for (const std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN}) {
    spans::generatorState state = start;
    stepTemperatures out(4, -9);
    s.advance(state, out.data(), n);
    EXPECT_EQ(out, stepTemperatures(4, -9)) << "n " << n;
    EXPECT_TRUE(std::equal(state.words, state.words + spans::kStateWords, start.words))
        << "n " << n;
  }
}
