#pragma once

#include <cstdint>

namespace spans {

// The steps of a generator whose whole state is one 32-bit word (the
// Microsoft runtime's and Park and Miller's), each continuing its sequence
// n calls from `state` and writing temperatureOf() of each call's value to
// out[0..n), with `state` left as it is after those n calls. Nothing is
// done for n <= 0. Precondition: out holds n elements, and `state` is one
// the generator can hold after a call (its model's header says which).
// Cost: linear; the vector steps make `lanes` values at once in each of
// several independent registers, so no step waits for the one before.
using stateAdvance = void (*)(std::uint32_t& state, std::int32_t* out, std::int64_t n);

struct stateStep {
  const char* name;  // "Lanes16", "Lanes8", "Lanes4" or "Plain"
  int lanes;         // values made at once in one register
  stateAdvance advance;
};

// A model's steps in this build: the widths the target's vector registers
// hold (randLanes.h), widest first, and the plain loop last.
struct stateStepList {
  const stateStep* steps;
  int count;
};

}  // namespace spans
