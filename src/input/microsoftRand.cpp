/*
 * Finds the states that fit observed outputs, and advances a known state by the widest step
 * available. microsoftSteps cuts the table at the index firstRunnableStep gives, and
 * advanceMicrosoft runs the first entry left.
 */
#include "input/microsoftRand.h"

#include "input/laneSteps.h"
#include "input/temperatureRange.h"

namespace spans {

namespace {

void advancePlain(std::uint32_t& state, std::int32_t* out, std::int64_t n) {
  std::uint32_t s = state;
  for (std::int64_t i = 0; i < n; ++i) {
    s = microsoftNext(s);
    out[i] = temperatureOf(microsoftOutput(s));
  }
  state = s;
}

// The order matters: microsoftSteps returns a tail of this table, so widths must fall, and the
// plain step, present in every build, comes last.
const stateStep kSteps[] = {
#if defined(SPANS_RAND_LANES16)
    {"Lanes16", 16, microsoftLanes16},
#endif
#if defined(SPANS_RAND_LANES8)
    {"Lanes8", 8, microsoftLanes8},
#endif
#if defined(SPANS_RAND_VECTOR_STEPS)
    {"Lanes4", 4, microsoftLanes4},
#endif
    {"Plain", 1, advancePlain},
};
constexpr int kStepCount = static_cast<int>(sizeof kSteps / sizeof kSteps[0]);

}  // namespace

int microsoftStates(const int* outputs, int count, std::uint32_t* states, int capacity) {
  if (outputs[0] < 0 || static_cast<std::uint32_t>(outputs[0]) > kMicrosoftOutputMask) return 0;
  const std::uint32_t high = static_cast<std::uint32_t>(outputs[0]) << kMicrosoftOutputShift;
  int found = 0;
  for (std::uint32_t low = 0; low <= 0xFFFFu; ++low) {
    const std::uint32_t first = high | low;
    std::uint32_t s = first;
    int k = 1;
    while (k < count && microsoftOutput(s = microsoftNext(s)) == outputs[k]) ++k;
    // With count 1 the loop above compares nothing, so all 65536 low halves match.
    if (k == count) {
      if (found < capacity) states[found] = first;
      ++found;
    }
  }
  return found;
}

stateStepList microsoftSteps() {
  static const int first = firstRunnableStep(kSteps);
  return {kSteps + first, kStepCount - first};
}

void advanceMicrosoft(std::uint32_t& state, std::int32_t* out, std::int64_t n) {
  // Looked up on the first call and kept for the later ones.
  static const stateAdvance widest = microsoftSteps().steps[0].advance;
  widest(state, out, n);
}

}  // namespace spans
