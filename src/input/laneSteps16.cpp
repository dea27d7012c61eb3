// The 16-lane steps, compiled with -mavx512f (src/CMakeLists.txt).
#include "input/laneStepsOfWidth.h"

namespace spans {

#if defined(SPANS_RAND_LANES16)
#if !defined(__AVX512F__)
#error "laneSteps16.cpp is compiled for AVX-512F"
#endif
SPANS_DEFINE_LANE_STEPS(16)
#endif

}  // namespace spans
