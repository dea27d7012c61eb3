#pragma once

#include <cstdint>

#include "input/randLanes.h"
#include "input/randSequence.h"

namespace spans {

// The vector steps of every generator, one unit per width, each compiled
// for its own instruction set (randLanes.h): laneSteps4.cpp for the build's
// (SSE2 or NEON), laneSteps8.cpp for AVX2, laneSteps16.cpp for AVX-512F.
// Each has the contract of its kind: glibc's advanceRandSequence's
// (randSequence.h), the others stateSteps.h's. Precondition for the 8- and
// 16-lane ones: randLanesWidest() at least as wide; elsewhere they stop
// the process with an illegal instruction. Internal to the input layer.
//
// temperatureLanesN writes temperatureOf(x[i]) for i < count, x[i] < 2^31,
// by the vector reduction of the same unit, for the exhaustive test.

#define SPANS_DECLARE_LANE_STEPS(lanes)                                                        \
  void glibcLanes##lanes(randHistory& history, std::int32_t* out, std::int64_t n);             \
  void microsoftLanes##lanes(std::uint32_t& state, std::int32_t* out, std::int64_t n);         \
  void parkMillerDarwinLanes##lanes(std::uint32_t& state, std::int32_t* out, std::int64_t n);  \
  void parkMillerFreeBsdLanes##lanes(std::uint32_t& state, std::int32_t* out, std::int64_t n); \
  void temperatureLanes##lanes(const std::uint32_t* x, std::int32_t* out, std::int64_t count);

#if defined(SPANS_RAND_VECTOR_STEPS)
SPANS_DECLARE_LANE_STEPS(4)
#endif
#if defined(SPANS_RAND_LANES8)
SPANS_DECLARE_LANE_STEPS(8)
#endif
#if defined(SPANS_RAND_LANES16)
SPANS_DECLARE_LANE_STEPS(16)
#endif

#undef SPANS_DECLARE_LANE_STEPS

}  // namespace spans
