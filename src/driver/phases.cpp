#include "driver/phases.h"

#include <ctime>

#include "driver/input.h"
#include "driver/timing.h"
#include "spans/temperature.h"

namespace {

// Reports one phase's wall-clock time. Printing and flushing come after the
// second reading so that they are not part of what is measured; the flush
// makes each line visible as its phase ends, even through a pipe.
template <typename Phase>
void measure(const char* format, std::FILE* out, Phase phase) {
  const std::timespec start = wallClockNow();
  phase();
  const std::timespec end = wallClockNow();
  const std::timespec t = deltaT(start, end);
  std::fprintf(out, format, toDouble(t));
  std::fflush(out);
}

}  // namespace

void runPhases(spanArrays arrays, std::FILE* out) {
  measure("Potrebno za ulaz: %lfs\n", out, [&] { fillRandom(arrays.arr, arrays.n); });
  measure("Neoptimizovano vrijeme: %lfs\n", out,
          [&] { temperatureUnoptimized(arrays.arr, arrays.n, arrays.result); });
  measure("Optimizovano vrijeme: %lfs\n", out,
          [&] { temperatureOptimized(arrays.arr, arrays.n, arrays.result); });
}
