#pragma once

#include <cstddef>
#include <cstdint>

#include "input/randSequence.h"

namespace spans {

// The forms of glibc's recurrence the vector steps run (randSteps.h), each
// written here alone: the checks below and the steps (glibcLanes.h) both
// take them from these. Internal to the input layer.

static_assert(kRandLag == 31 && kRandShortLag == 3,
              "the forms of the recurrence below are worked out for the lags 31 and 3");

namespace {

// Whether a form of the recurrence, r[k] = r[k - near] + the sum of r[k - d]
// over the distances in far, holds on a sequence the plain one makes from an
// arbitrary start. Each form follows from the recurrence by substitution
// (below); this catches a slip in writing one down, at compile time.
template <std::size_t farCount>
constexpr bool formHolds(int near, const int (&far)[farCount]) {
  std::uint32_t r[200] = {};
  for (int k = 0; k < kRandLag; ++k) r[k] = 0x9E3779B9u * static_cast<std::uint32_t>(k + 1);
  for (int k = kRandLag; k < 200; ++k) r[k] = r[k - kRandLag] + r[k - kRandShortLag];
  for (int k = 64; k < 200; ++k) {
    std::uint32_t sum = r[k - near];
    for (int d : far) sum += r[k - d];
    if (sum != r[k]) return false;
  }
  return true;
}

// Substituting r[k-3] = r[k-34] + r[k-6] gives the 4-lane form; r[k-6] =
// r[k-37] + r[k-9] the 8-lane one; three more such steps the 16-lane one.
constexpr int kNear4 = 6;
constexpr int kFar4[] = {31, 34};
constexpr int kNear8 = 9;
constexpr int kFar8[] = {31, 34, 37};
constexpr int kNear16 = 18;
constexpr int kFar16[] = {31, 34, 37, 40, 43, 46};
static_assert(formHolds(kNear4, kFar4), "the 4-lane form");
static_assert(formHolds(kNear8, kFar8), "the 8-lane form");
static_assert(formHolds(kNear16, kFar16), "the 16-lane form");

// The values made one at a time before the first vector step, which bring
// the 31 of the history up to the whole vectors of a step's window: the
// farthest term back, rounded up to whole vectors.
constexpr int formWindow(int lanes, int farthest) { return (farthest + lanes - 1) / lanes; }
constexpr int formWarmUp(int lanes, int farthest) {
  return formWindow(lanes, farthest) * lanes - kRandLag;
}

}  // namespace

}  // namespace spans
