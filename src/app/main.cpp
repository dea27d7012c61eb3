#include <cstdio>

#include "driver/benchmark.h"
#include "driver/exitStatus.h"
#include "driver/memoryCheck.h"

int main() {
  const runOutcome outcome = runBenchmark(kElementCount, stdout, machineMemoryLimits());
  // The arrays are not released: the process exit returns the memory anyway.
  return finishRun(outcome, stderr);
}
