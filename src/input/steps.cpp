/*
 * Asks the CPU once which lane tables it can run, then builds a model's step list from them,
 * ending in the plain step so that no list is empty.
 */
#include "input/steps.h"

#include "input/lanes.h"

namespace spans {

const laneTables& runnableLaneTables() {
  // Initialised once, even when threads race to the first call.
  static const laneTables runnable = [] {
    laneTables out{};
#if defined(SPANS_LANES16) || defined(SPANS_LANES8)
    __builtin_cpu_init();  // this may run in a constructor before the runtime's
#endif
#if defined(SPANS_LANES16)
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) {
      out.tables[out.count++] = &kLanes16;
    }
#endif
#if defined(SPANS_LANES8)
    if (__builtin_cpu_supports("avx2")) out.tables[out.count++] = &kLanes8;
#endif
#if defined(SPANS_VECTOR_STEPS)
    out.tables[out.count++] = &kLanes4;
#endif
    return out;
  }();
  return runnable;
}

stepList stepsOf(step laneTable::*model, const step& plain) {
  stepList out{};
  const laneTables& runnable = runnableLaneTables();
  for (int i = 0; i < runnable.count; ++i) out.steps[out.count++] = runnable.tables[i]->*model;
  // At most three tables come before it, so it fits steps[4]; with 8 and 4 lanes runnable, count
  // ends at 3.
  out.steps[out.count++] = plain;
  return out;
}

}  // namespace spans
