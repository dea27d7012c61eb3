#include "driver/timing.h"

timespec deltaT(timespec start, timespec end) {
  timespec elapsed{};
  elapsed.tv_sec = end.tv_sec - start.tv_sec;
  elapsed.tv_nsec = end.tv_nsec - start.tv_nsec;
  if (elapsed.tv_nsec < 0) {
    --elapsed.tv_sec;
    elapsed.tv_nsec += 1000000000;
  }
  return elapsed;
}

double toDouble(timespec t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1000000000.0;
}
