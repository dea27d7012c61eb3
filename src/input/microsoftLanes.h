#pragma once

#include <cstdint>

#include "input/laneSequence.h"
#include "input/microsoftRand.h"

namespace spans {

// The Microsoft runtime's generator as a model of laneSequence.h, for the
// units of each width. Internal to the input layer.

#if defined(SPANS_RAND_VECTOR_STEPS)

namespace {

struct microsoftModel {
  // k calls as one: s -> s * a^k + c (a^(k-1) + ... + 1).
  struct jump {
    std::uint32_t multiplier;
    std::uint32_t increment;
  };

  SPANS_LANES_INLINE static std::uint32_t next(std::uint32_t s) {
    return s * kMicrosoftMultiplier + kMicrosoftIncrement;
  }
  SPANS_LANES_INLINE static std::uint32_t output(std::uint32_t s) {
    return (s >> kMicrosoftOutputShift) & kMicrosoftOutputMask;
  }

  static constexpr jump jumpBy(int steps) {
    jump j{1u, 0u};
    for (int k = 0; k < steps; ++k) {
      j = {j.multiplier * kMicrosoftMultiplier,
           j.increment * kMicrosoftMultiplier + kMicrosoftIncrement};
    }
    return j;
  }

  template <int lanes>
  SPANS_LANES_INLINE static typename laneTypes<lanes>::u32 leap(typename laneTypes<lanes>::u32 s,
                                                                const jump& j) {
    return s * j.multiplier + j.increment;
  }

  template <int lanes>
  SPANS_LANES_INLINE static typename laneTypes<lanes>::u32 outputs(
      typename laneTypes<lanes>::u32 s) {
    return (s >> kMicrosoftOutputShift) & kMicrosoftOutputMask;
  }
};

static_assert(microsoftModel::jumpBy(3).multiplier * 7u + microsoftModel::jumpBy(3).increment ==
                  microsoftNext(microsoftNext(microsoftNext(7u))),
              "a leap of three calls is three calls");

}  // namespace

#endif

}  // namespace spans
