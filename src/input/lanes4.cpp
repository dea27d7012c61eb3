// The 4-lane file, for the build's own instruction set (SSE2 or NEON).
#include "input/laneFile.h"

#if defined(SPANS_VECTOR_STEPS)
SPANS_LANE_FILE(4)
#endif
