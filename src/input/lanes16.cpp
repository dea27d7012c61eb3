// The 16-lane file, compiled with -mavx512f -mavx512bw (src/CMakeLists.txt).
#if defined(SPANS_LANES16) && defined(__GNUC__) && !defined(__clang__)
// g++ 12's _mm512_mul_epu32 (parkMiller.h) starts from an undefined
// register of its own, and then warns that it may be used uninitialised;
// its lanes are all written. The warning comes after inlining, so the
// setting holds to the end of the file.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "input/laneFile.h"

#if defined(SPANS_LANES16)
#if !defined(__AVX512F__) || !defined(__AVX512BW__)
#error "lanes16.cpp is compiled for AVX-512F and AVX-512BW"
#endif
SPANS_LANE_FILE(16)
#endif
