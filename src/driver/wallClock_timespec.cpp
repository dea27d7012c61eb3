#include "driver/timing.h"

timespec wallClockNow() {
  timespec now{};
  (void)timespec_get(&now, TIME_UTC);
  return now;
}
