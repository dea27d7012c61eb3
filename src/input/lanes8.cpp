// The 8-lane file, compiled with -mavx2 (src/CMakeLists.txt).
#include "input/laneFile.h"

#if defined(SPANS_LANES8)
#if !defined(__AVX2__)
#error "lanes8.cpp is compiled for AVX2"
#endif
SPANS_LANE_FILE(8)
#endif
