// The 8-lane steps, compiled with -mavx2 (src/CMakeLists.txt).
#include "input/laneStepsOfWidth.h"

namespace spans {

#if defined(SPANS_RAND_LANES8)
#if !defined(__AVX2__)
#error "laneSteps8.cpp is compiled for AVX2"
#endif
SPANS_DEFINE_LANE_STEPS(8)
#endif

}  // namespace spans
