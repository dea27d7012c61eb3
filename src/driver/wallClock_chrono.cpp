#include <chrono>

#include "driver/timing.h"

timespec wallClockNow() {
  // The calendar clock, as timespec_get's TIME_UTC: nanoseconds since the
  // epoch, split into whole seconds and the rest (0 .. 999999999, as the
  // epoch lies in the past).
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
  timespec now{};
  now.tv_sec = static_cast<std::time_t>(seconds.count());
  now.tv_nsec = static_cast<long>((sinceEpoch - seconds).count());
  return now;
}
