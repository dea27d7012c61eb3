#include "driver/benchmark.h"

#include <utility>

#include "driver/arrays.h"
#include "input/fillRandom.h"
#include "input/seed.h"

namespace spans {

runOutcome runBenchmark(std::int32_t n, std::FILE* out, const std::vector<memoryRoom>& limits,
                        spanPasses passes) {
  // The fill's check first, so that it stays out of the input's figure; on
  // a C library whose rand() is not the setstate generator it seeds rand()
  // itself, so it must come before the run's seed.
  (void)chosenFillPath();
  seedFromClock();
  arraysOrRefusal memory = allocateArrays(n, limits);
  if (memory.arrays.arr == nullptr) {
    return {runEnd::memoryRefused, std::move(memory.refusal), {}};
  }
  return runPhases(memory.arrays, out, passes);
}

}  // namespace spans
