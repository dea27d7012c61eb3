#pragma once

#include <cstdint>

#include "input/lanes.h"
#include "input/steps.h"

namespace spans {

// The Microsoft C runtime's rand() (msvcrt.dll, ucrtbase.dll, and wine's,
// which is the same): a stored word s of 32 bits per thread, each call
// setting s = s * 214013 + 2531011 (mod 2^32) and returning bits 16 to 30
// of the new s, 0 to 32767; srand(x) sets s = x. The model's state is s
// itself. Bit 31 never reaches a value, nor any lower bit of a later s, so
// a state is known once its low 31 bits are.

namespace {

// The generator's arithmetic, once: for its plain step, its search and its
// lane step (a one-word model, lanes.h).
struct microsoftModel {
  static constexpr std::uint32_t kMultiplier = 214013u;
  static constexpr std::uint32_t kIncrement = 2531011u;
  static constexpr int kOutputShift = 16;
  static constexpr std::uint32_t kOutputMask = 0x7FFFu;

  static constexpr std::uint32_t next(std::uint32_t s) { return s * kMultiplier + kIncrement; }
  static constexpr std::uint32_t output(std::uint32_t s) {
    return (s >> kOutputShift) & kOutputMask;
  }

  // k calls as one: s -> s * a^k + c (a^(k-1) + ... + 1).
  struct jump {
    std::uint32_t multiplier;
    std::uint32_t increment;
  };
  static constexpr jump jumpBy(int calls) {
    jump j{1u, 0u};
    for (int k = 0; k < calls; ++k) j = {j.multiplier * kMultiplier, next(j.increment)};
    return j;
  }

#if defined(SPANS_VECTOR_STEPS)
  SPANS_LANES_BEGIN
  template <int lanes, typename u32 = typename laneTypes<lanes>::u32>
  SPANS_LANES_INLINE static u32 leap(u32 s, const jump& j) {
    return s * j.multiplier + j.increment;
  }
  template <int lanes, typename u32 = typename laneTypes<lanes>::u32>
  SPANS_LANES_INLINE static u32 outputs(u32 s) {
    return (s >> kOutputShift) & kOutputMask;
  }
  SPANS_LANES_END
#endif
};

static_assert(microsoftModel::jumpBy(2).multiplier * 7u + microsoftModel::jumpBy(2).increment ==
                  microsoftModel::next(microsoftModel::next(7u)),
              "a leap of two calls is two");

}  // namespace

// The states s, bit 31 clear, that a call returning outputs[0] can leave
// and after which the next calls return outputs[1 .. count). A search
// over the 2^16 low halves that outputs[0] leaves open, checked against the
// rest. Writes up to `capacity` of them to `states`, and returns how many
// there are: 0 where no such generator gives these outputs, 1 where they
// fix the state, more where more outputs are needed. Precondition:
// count >= 1. Cost: 2^16 candidates, each followed call by call while it
// gives the outputs.
int microsoftStates(const int* outputs, int count, std::uint32_t* states, int capacity);

// The steps of this build (steps.h), on any 32-bit state in words[0].
const stepList& microsoftSteps();

// temperatureOf(rand()) for n calls to arr[0 .. n), the state read from
// the first values (as many as fix it: three, nearly always; at most 8)
// and handed back through srand; true when it did so. False, the
// temperatures still rand()'s (the rest by calls, up to 7 more than n taken
// from rand()), where no state or more than one of this generator gives
// the first 8 values; another generator's values can fix a state (about once in 2^14),
// and then true, so only a path the fill's check chose runs it
// (fillRandom.h). Nothing is done for n <= 0.
// Cost: linear, a fraction of a rand() call per element; a 2^16 search.
bool fillMicrosoft(std::int32_t* arr, std::int32_t n);

// Whether calls that returned values[0 .. count) follow this generator,
// and then in `seed` the srand argument that continues after them (the
// first fill's way, fillRandom.h); false for count < 3. Cost: a search.
bool resumeMicrosoft(const int* values, int count, unsigned& seed);

}  // namespace spans
