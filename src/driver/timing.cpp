#include "driver/timing.h"

namespace spans {
namespace {

// A long, as timespec::tv_nsec is; it fits in 32 bits.
constexpr long kNanosecondsPerSecond = 1000000000;

}  // namespace

timespec fromNanoseconds(std::int64_t nanoseconds) {
  // C++ division truncates towards zero; one step back gives the floor.
  std::int64_t seconds = nanoseconds / kNanosecondsPerSecond;
  std::int64_t rest = nanoseconds % kNanosecondsPerSecond;
  if (rest < 0) {
    --seconds;
    rest += kNanosecondsPerSecond;
  }
  timespec t{};
  t.tv_sec = static_cast<time_t>(seconds);
  t.tv_nsec = static_cast<long>(rest);
  return t;
}

}  // namespace spans

timespec deltaT(timespec start, timespec end) {
  timespec elapsed{};
  elapsed.tv_sec = end.tv_sec - start.tv_sec;
  elapsed.tv_nsec = end.tv_nsec - start.tv_nsec;
  if (elapsed.tv_nsec < 0) {
    --elapsed.tv_sec;
    elapsed.tv_nsec += spans::kNanosecondsPerSecond;
  }
  return elapsed;
}

double toDouble(timespec t) {
  return static_cast<double>(t.tv_sec) +
         static_cast<double>(t.tv_nsec) / static_cast<double>(spans::kNanosecondsPerSecond);
}
