#include "driver/phases.h"

#include <cstring>
#include <ctime>
#include <string>

#include "driver/checksum.h"
#include "driver/report.h"
#include "driver/reportFormats.h"
#include "driver/timing.h"
#include "input/fillRandom.h"
#include "memory/prefault.h"

namespace spans {

namespace {

// Nothing but the phase runs between the two clock readings; the report
// line is written after the second. Returns reportPhase's error number.
template <typename Phase>
int measure(const char* format, std::FILE* out, Phase phase) {
  const timespec start = wallClockNow();
  phase();
  const timespec end = wallClockNow();
  return reportPhase(out, format, toDouble(deltaT(start, end)));
}

runOutcome lost(spanArrays arrays, int error) {
  return {runEnd::reportLost, std::string("cannot write the report: ") + std::strerror(error),
          arrays};
}

}  // namespace

runOutcome runPhases(spanArrays arrays, std::FILE* out, spanPasses passes) {
  if (const int error = measure(kInputLine, out, [&] { fillRandom(arrays.arr, arrays.n); })) {
    return lost(arrays, error);
  }

  if (const int error = measure(kBackwardScanLine, out, [&] {
        passes.backwardScan(arrays.arr, arrays.n, arrays.result);
      })) {
    return lost(arrays, error);
  }
  // The stack pass must write every element itself: one it skipped would
  // otherwise still hold the backward scan's equal value. The sweeps lie
  // outside every figure, so they take every core the prefault took.
  const unsigned workers = prefaultWorkers();
  const std::uint64_t backwardSum = checksumAndMarkUnwritten(arrays.result, arrays.n, workers);

  if (const int error = measure(kStackPassLine, out,
                                [&] { passes.stackPass(arrays.arr, arrays.n, arrays.result); })) {
    return lost(arrays, error);
  }
  const std::uint64_t stackSum = checksum(arrays.result, arrays.n, workers);

  if (backwardSum != stackSum) {
    return {runEnd::passesDisagree,
            "the two passes disagree (checksums " + std::to_string(backwardSum) + " and " +
                std::to_string(stackSum) + ")",
            arrays};
  }
  return {runEnd::passesAgree, "", arrays};
}

}  // namespace spans
