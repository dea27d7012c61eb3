#include <chrono>
#include <cstdint>

#include "driver/timing.h"

namespace spans {

timespec wallClockNow() {
  // The calendar clock, as timespec_get's TIME_UTC: nanoseconds since the
  // epoch (which a clock set before 1970 makes negative), split by floor.
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return fromNanoseconds(static_cast<std::int64_t>(sinceEpoch.count()));
}

}  // namespace spans
