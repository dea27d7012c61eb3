// The 4-lane unit, for the build's own instruction set (SSE2 or NEON).
#include "input/laneUnit.h"

#if defined(SPANS_VECTOR_STEPS)
SPANS_LANE_UNIT(4)
#endif
