#pragma once

#include "input/glibc.h"
#include "input/lanes.h"
#include "input/microsoft.h"
#include "input/parkMiller.h"
#include "input/steps.h"

// The body of each lane file (lanes4.cpp, lanes8.cpp, lanes16.cpp): its
// table (steps.h), one row per model with lane steps, made from the
// models' templates in the file that includes this, for its instruction
// set. The table is the file's only global name (the nm test checks it).
#define SPANS_LANE_FILE(width)                                           \
  namespace spans {                                                      \
  extern constexpr laneTable kLanes##width = {                           \
      width,                                                             \
      glibcStep<width>(),                                                \
      oneWordStep<width, microsoftModel>(),                              \
      oneWordStep<width, parkMillerModel<parkMillerVariant::darwin>>(),  \
      oneWordStep<width, parkMillerModel<parkMillerVariant::freeBsd>>(), \
      reduceLanes<width>,                                                \
      reduceHalvesLanes<width>,                                          \
  };                                                                     \
  }
