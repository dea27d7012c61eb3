// The 4-lane steps, for the build's own instruction set (SSE2 or NEON).
#include "input/laneStepsOfWidth.h"

namespace spans {

#if defined(SPANS_RAND_VECTOR_STEPS)
SPANS_DEFINE_LANE_STEPS(4)
#endif

}  // namespace spans
