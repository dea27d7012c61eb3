#include <cstdio>

#include "driver/benchmark.h"
#include "driver/exitStatus.h"
#include "limits/machineLimits.h"

int main() {
  const runOutcome outcome = runBenchmark(kElementCount, stdout, spans::machineMemoryLimits());
  // outcome.arrays stay allocated: see releaseArrays.
  return finishRun(outcome, stderr);
}
