#include "input/microsoftRand.h"

#include "input/laneSequence.h"

namespace {

struct microsoftModel {
  // k calls as one: s -> s * a^k + c (a^(k-1) + ... + 1).
  struct jump {
    std::uint32_t multiplier;
    std::uint32_t increment;
  };

  static constexpr std::uint32_t next(std::uint32_t s) { return microsoftNext(s); }
  static constexpr int output(std::uint32_t s) { return microsoftOutput(s); }

  static constexpr jump jumpBy(int steps) {
    jump j{1u, 0u};
    for (int k = 0; k < steps; ++k) {
      j = {j.multiplier * kMicrosoftMultiplier, j.increment * kMicrosoftMultiplier + kMicrosoftIncrement};
    }
    return j;
  }

#if defined(SPANS_RAND_VECTOR_STEPS)
  template <int lanes>
  static typename laneTypes<lanes>::u32 leap(typename laneTypes<lanes>::u32 s, const jump& j) {
    return s * j.multiplier + j.increment;
  }

  template <int lanes>
  static typename laneTypes<lanes>::u32 outputs(typename laneTypes<lanes>::u32 s) {
    return (s >> kMicrosoftOutputShift) & kMicrosoftOutputMask;
  }
#endif
};

static_assert(microsoftModel::jumpBy(3).multiplier * 7u + microsoftModel::jumpBy(3).increment ==
                  microsoftNext(microsoftNext(microsoftNext(7u))),
              "a leap of three calls is three calls");

const stateStep kSteps[] = {
#if defined(SPANS_RAND_LANES16)
    {"Lanes16", 16, advanceStateLanes<16, microsoftModel>},
#endif
#if defined(SPANS_RAND_LANES8)
    {"Lanes8", 8, advanceStateLanes<8, microsoftModel>},
#endif
#if defined(SPANS_RAND_VECTOR_STEPS)
    {"Lanes4", 4, advanceStateLanes<4, microsoftModel>},
#endif
    {"Plain", 1, advanceStatePlain<microsoftModel>},
};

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
    if (k == count) {
      if (found < capacity) states[found] = first;
      ++found;
    }
  }
  return found;
}

stateStepList microsoftSteps() {
  return {kSteps, static_cast<int>(sizeof kSteps / sizeof kSteps[0])};
}

void advanceMicrosoft(std::uint32_t& state, std::int32_t* out, std::int64_t n) {
  kSteps[0].advance(state, out, n);
}
