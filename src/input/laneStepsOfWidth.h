#pragma once

#include <cstdint>
#include <cstring>

#include "input/glibcLanes.h"
#include "input/laneSteps.h"
#include "input/microsoftLanes.h"
#include "input/parkMillerLanes.h"

// The body of laneSteps4.cpp, laneSteps8.cpp and laneSteps16.cpp: the
// functions laneSteps.h declares, for one width, made from the models'
// templates in the unit that includes this.

#define SPANS_DEFINE_LANE_STEPS(lanes)                                                          \
  void glibcLanes##lanes(randHistory& history, std::int32_t* out, std::int64_t n) {             \
    advanceByVectors<glibcFormOf<lanes>::type>(history, out, n);                                \
  }                                                                                             \
  void microsoftLanes##lanes(std::uint32_t& state, std::int32_t* out, std::int64_t n) {         \
    advanceStateLanes<lanes, microsoftModel>(state, out, n);                                    \
  }                                                                                             \
  void parkMillerDarwinLanes##lanes(std::uint32_t& state, std::int32_t* out, std::int64_t n) {  \
    advanceStateLanes<lanes, parkMillerModel<parkMillerForm::darwin>>(state, out, n);           \
  }                                                                                             \
  void parkMillerFreeBsdLanes##lanes(std::uint32_t& state, std::int32_t* out, std::int64_t n) { \
    advanceStateLanes<lanes, parkMillerModel<parkMillerForm::freeBsd>>(state, out, n);          \
  }                                                                                             \
  void temperatureLanes##lanes(const std::uint32_t* x, std::int32_t* out, std::int64_t count) { \
    using u32 = laneTypes<lanes>::u32;                                                          \
    std::int64_t i = 0;                                                                         \
    for (; i + lanes <= count; i += lanes) {                                                    \
      u32 v;                                                                                    \
      std::memcpy(&v, x + i, sizeof v);                                                         \
      const u32 reduced = temperatureLanes<lanes>(v);                                           \
      std::memcpy(out + i, &reduced, sizeof reduced);                                           \
    }                                                                                           \
    for (; i < count; ++i) out[i] = temperatureOfLane(x[i]);                                    \
  }
