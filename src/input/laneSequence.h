#pragma once

#include <cstdint>
#include <cstring>

#include "input/randLanes.h"

namespace spans {

// The loop every one-word generator's vector steps share (stateSteps.h),
// on a model that gives, as static members:
//   std::uint32_t next(std::uint32_t s)    the state after one call
//   std::uint32_t output(std::uint32_t s)  the value a call that leaves s returns
//   jump jumpBy(int steps)                 what leaping `steps` calls ahead takes
//   u32 leap<lanes>(u32 s, const jump&)    every lane `steps` calls ahead
//   u32 outputs<lanes>(u32 s)              output() of every lane
// For the units of each width (laneSteps*.cpp), with internal linkage as
// randLanes.h says. Internal to the input layer.

#if defined(SPANS_RAND_VECTOR_STEPS)

namespace {

// kChains registers of `lanes` consecutive states each, every one leaping
// kChains * lanes calls ahead per round: the leaps of one round do not wait
// for each other, so a multiplication's latency is hidden behind the others.
constexpr int kChains = 4;

template <int lanes, typename Model>
SPANS_LANES_INLINE void advanceStateLanes(std::uint32_t& state, std::int32_t* out, std::int64_t n) {
  using u32 = typename laneTypes<lanes>::u32;
  constexpr int perRound = kChains * lanes;
  alignas(64) std::uint32_t s[perRound];
  std::uint32_t at = state;
  if (n < perRound) {
    for (std::int64_t i = 0; i < n; ++i) {
      at = Model::next(at);
      out[i] = temperatureOfLane(Model::output(at));
    }
    state = at;
    return;
  }
  for (std::uint32_t& each : s) each = at = Model::next(at);
  u32 v[kChains];
  std::memcpy(v, s, sizeof v);
  constexpr auto jump = Model::jumpBy(perRound);
  // Whole rounds while at least one value is left after them, so that the
  // last 1 .. perRound values, and the state after them, come from v.
  std::int64_t done = 0;
  for (; n - done > perRound; done += perRound) {
    for (int c = 0; c < kChains; ++c) {
      const u32 values = temperatureLanes<lanes>(Model::template outputs<lanes>(v[c]));
      std::memcpy(out + done + c * lanes, &values, sizeof values);
      v[c] = Model::template leap<lanes>(v[c], jump);
    }
  }
  std::memcpy(s, v, sizeof s);
  const int rest = static_cast<int>(n - done);
  for (int j = 0; j < rest; ++j) out[done + j] = temperatureOfLane(Model::output(s[j]));
  state = s[rest - 1];
}

}  // namespace

#endif

}  // namespace spans
