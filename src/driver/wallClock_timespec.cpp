/*
 * Reads the calendar clock through the C library's timespec_get.
 */
#include "driver/timing.h"

namespace spans {

timespec wallClockNow() {
  timespec now{};
  (void)timespec_get(&now, TIME_UTC);
  return now;
}

}  // namespace spans
