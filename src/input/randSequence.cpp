#include "input/randSequence.h"

#include <algorithm>

#include "input/glibcForms.h"
#include "input/laneSteps.h"
#include "input/randLanes.h"
#include "input/randSteps.h"
#include "input/temperatureRange.h"

namespace spans {

namespace {

// temperatureOf(v >> 1) in unsigned arithmetic, which the compiler turns
// into a multiplication without the sign fix-up of a signed remainder.
inline std::int32_t reduce(std::uint32_t v) {
  return static_cast<std::int32_t>((v >> 1) % static_cast<std::uint32_t>(kTemperatureValues)) +
         kLowestTemperature;
}

// The recurrence itself, one value at a time, on the history as a ring:
// r[k-31] is the oldest value, whose place the new one takes.
void advancePlain(randHistory& history, std::int32_t* out, std::int64_t n) {
  if (n <= 0) {
    return;
  }
  std::uint32_t ring[kRandLag];
  std::copy(history.r, history.r + kRandLag, ring);
  int oldest = 0;                        // r[k-31]
  int third = kRandLag - kRandShortLag;  // r[k-3]
  for (std::int64_t i = 0; i < n; ++i) {
    ring[oldest] += ring[third];
    out[i] = reduce(ring[oldest]);
    oldest = oldest + 1 == kRandLag ? 0 : oldest + 1;
    third = third + 1 == kRandLag ? 0 : third + 1;
  }
  std::copy(ring + oldest, ring + kRandLag, history.r);
  std::copy(ring, ring + oldest, history.r + (kRandLag - oldest));
}

const randStep kSteps[] = {
#if defined(SPANS_RAND_LANES16)
    {"Lanes16", 16, formWarmUp(16, kFar16[sizeof kFar16 / sizeof kFar16[0] - 1]), glibcLanes16},
#endif
#if defined(SPANS_RAND_LANES8)
    {"Lanes8", 8, formWarmUp(8, kFar8[sizeof kFar8 / sizeof kFar8[0] - 1]), glibcLanes8},
#endif
#if defined(SPANS_RAND_VECTOR_STEPS)
    {"Lanes4", 4, formWarmUp(4, kFar4[sizeof kFar4 / sizeof kFar4[0] - 1]), glibcLanes4},
#endif
    {"Plain", 1, 0, advancePlain},
};
constexpr int kStepCount = static_cast<int>(sizeof kSteps / sizeof kSteps[0]);

}  // namespace

randStepList randSteps() {
  static const int first = firstRunnableStep(kSteps);
  return {kSteps + first, kStepCount - first};
}

const randStep& widestRandStep() { return randSteps().steps[0]; }

void advanceRandSequence(randHistory& history, std::int32_t* out, std::int64_t n) {
  static const randAdvance widest = widestRandStep().advance;
  widest(history, out, n);
}

}  // namespace spans
