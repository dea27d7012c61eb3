#include "input/randLanes.h"

namespace spans {

int randLanesWidest() {
#if defined(SPANS_RAND_LANES16) || defined(SPANS_RAND_LANES8)
  // The runtime reads the CPU in a constructor; this may run in another
  // one, before it (a test's table of steps).
  __builtin_cpu_init();
#endif
#if defined(SPANS_RAND_LANES16)
  if (__builtin_cpu_supports("avx512f")) return 16;
#endif
#if defined(SPANS_RAND_LANES8)
  if (__builtin_cpu_supports("avx2")) return 8;
#endif
#if defined(SPANS_RAND_VECTOR_STEPS)
  return 4;
#else
  return 1;
#endif
}

}  // namespace spans
