#pragma once

#include <cstdint>

#include "input/stateSteps.h"

namespace spans {

// The Microsoft C runtime's rand() (msvcrt.dll, ucrtbase.dll, and wine's,
// which is the same): a state s of 32 bits per thread, each call setting
// s = s * 214013 + 2531011 (mod 2^32) and returning bits 16 to 30 of the new
// s, 0 to 32767; srand(x) sets s = x. Bit 31 never reaches a value, nor any
// lower bit of a later state, so a state is known once its low 31 bits are.

inline constexpr std::uint32_t kMicrosoftMultiplier = 214013u;
inline constexpr std::uint32_t kMicrosoftIncrement = 2531011u;
inline constexpr int kMicrosoftOutputShift = 16;
inline constexpr std::uint32_t kMicrosoftOutputMask = 0x7FFFu;

constexpr std::uint32_t microsoftNext(std::uint32_t s) {
  return s * kMicrosoftMultiplier + kMicrosoftIncrement;
}

constexpr int microsoftOutput(std::uint32_t s) {
  return static_cast<int>((s >> kMicrosoftOutputShift) & kMicrosoftOutputMask);
}

// The states s, bit 31 clear, after which calls return outputs[0 .. count):
// s gives outputs[0] itself, and each next state the next output. A search
// over the 2^16 low halves that outputs[0] leaves open, checked against the
// rest. Writes up to `capacity` of them to `states`, and returns how many
// there are: 0 where no such generator gives these outputs, 1 where they
// fix the state, more where more outputs are needed. Precondition:
// count >= 1. Cost: 2^16 steps and a few more per candidate.
int microsoftStates(const int* outputs, int count, std::uint32_t* states, int capacity);

// The steps of this build (stateSteps.h); state is any 32-bit value.
stateStepList microsoftSteps();

// The widest of microsoftSteps().
void advanceMicrosoft(std::uint32_t& state, std::int32_t* out, std::int64_t n);

}  // namespace spans
