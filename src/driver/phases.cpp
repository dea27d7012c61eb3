#include "driver/phases.h"

#include <cstdlib>
#include <ctime>

#include "driver/checksum.h"
#include "driver/report.h"
#include "driver/timing.h"
#include "input/fillRandom.h"

namespace {

// Nothing but the phase runs between the two clock readings; the report
// line is written after the second.
template <typename Phase>
void measure(const char* format, std::FILE* out, Phase phase) {
  const std::timespec start = wallClockNow();
  phase();
  const std::timespec end = wallClockNow();
  reportPhase(out, format, toDouble(deltaT(start, end)));
}

}  // namespace

void runPhases(spanArrays arrays, std::FILE* out, spanPasses passes) {
  (void)chosenFillPath();  // its self-test runs now, not inside the first phase

  measure("Potrebno za ulaz: %lfs\n", out, [&] { fillRandom(arrays.arr, arrays.n); });

  measure("Neoptimizovano vrijeme: %lfs\n", out,
          [&] { passes.backward(arrays.arr, arrays.n, arrays.result); });
  // The stack pass must write every element itself: one it skipped would
  // otherwise still hold the backward scan's equal value.
  const std::uint64_t backwardSum = checksumAndMarkUnwritten(arrays.result, arrays.n);

  measure("Optimizovano vrijeme: %lfs\n", out,
          [&] { passes.stacked(arrays.arr, arrays.n, arrays.result); });
  const std::uint64_t stackedSum = checksum(arrays.result, arrays.n);

  if (backwardSum != stackedSum) {
    std::fprintf(stderr, "temperature-spans: the two passes disagree (checksums %llu and %llu)\n",
                 static_cast<unsigned long long>(backwardSum),
                 static_cast<unsigned long long>(stackedSum));
    std::exit(4);
  }
}
