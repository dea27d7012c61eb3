#include <cstdio>

#include "driver/arrays.h"
#include "driver/phases.h"
#include "input/seed.h"

int main() {
  seedFromClock();
  const spanArrays arrays = allocateArrays(kElementCount);
  runPhases(arrays, stdout);
  // The arrays are not released: the process exit returns the memory anyway.
  return 0;
}
