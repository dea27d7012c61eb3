#include "driver/benchmark.h"

#include <utility>

#include "driver/arrays.h"
#include "input/seed.h"

runOutcome runBenchmark(std::int32_t n, std::FILE* out, const std::vector<memoryLimit>& limits,
                        spanPasses passes) {
  seedFromClock();
  arraysOrRefusal memory = allocateArrays(n, limits);
  if (memory.arrays.arr == nullptr) {
    return {runEnd::memoryRefused, std::move(memory.refusal), {}};
  }
  return runPhases(memory.arrays, out, passes);
}
