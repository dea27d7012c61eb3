/*
 * Runs the benchmark and turns its outcome into the exit status.
 */
#include <cstdio>

#include "driver/benchmark.h"
#include "driver/exitStatus.h"
#include "limits/machineLimits.h"

int main() {
  // The limits are read before the run starts.
  const spans::runOutcome outcome =
      spans::runBenchmark(spans::kElementCount, stdout, spans::machineMemoryLimits());
  // outcome.arrays stay allocated: see releaseArrays.
  return spans::finishRun(outcome, stderr);
}
