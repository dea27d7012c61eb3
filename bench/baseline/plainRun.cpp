// The run written the straightforward way, as a reference for the whole-run
// comparison: rand() per element, malloc'd arrays first touched inside the
// phases, ordinary pages, default stdio buffering. It shares no code with
// the program on purpose.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "plainLoops.h"

namespace {

// timespec_get where the C library has it; the Microsoft runtime MinGW
// links has not, and gets the same calendar clock. Decided by TIME_UTC,
// the macro <time.h> defines beside timespec_get, rather than by what the
// program's build finds (SPANS_HAVE_TIMESPEC_GET): this file takes nothing
// from the program's build, not even a definition.
void readClock(timespec* now) {
#if defined(TIME_UTC)
  timespec_get(now, TIME_UTC);
#else
  const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  // Rounded down, so that a clock set before 1970 still gives
  // 0 <= tv_nsec < 1000000000.
  long long sec = ns / 1000000000;
  long long nsec = ns % 1000000000;
  if (nsec < 0) {
    --sec;
    nsec += 1000000000;
  }
  now->tv_sec = static_cast<std::time_t>(sec);
  now->tv_nsec = static_cast<long>(nsec);
#endif
}

double secondsBetween(const timespec& start, const timespec& end) {
  std::time_t sec = end.tv_sec - start.tv_sec;
  long nsec = end.tv_nsec - start.tv_nsec;
  if (nsec < 0) {
    --sec;
    nsec += 1000000000;
  }
  return static_cast<double>(sec) + static_cast<double>(nsec) / 1e9;
}

}  // namespace

int main() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  const std::int32_t n = 2147483647;
  // Counted in 64 bits: a 32-bit size_t would wrap to a smaller block.
  const std::uint64_t bytes = static_cast<std::uint64_t>(n) * 4;
  if (bytes > SIZE_MAX) {
    std::fprintf(stderr,
                 "plain-temperature-spans: %llu bytes per array, more than this address "
                 "space holds\n",
                 static_cast<unsigned long long>(bytes));
    return 1;
  }
  auto* arr = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(bytes)));
  auto* result = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(bytes)));
  if (arr == nullptr || result == nullptr) return 1;
  timespec start{};
  timespec end{};

  readClock(&start);
  for (std::int32_t i = 0; i < n; ++i) arr[i] = std::rand() % 120 + 1;
  readClock(&end);
  std::printf("Potrebno za ulaz: %lfs\n", secondsBetween(start, end));

  readClock(&start);
  plain::backwardScan(arr, n, result);
  readClock(&end);
  std::printf("Neoptimizovano vrijeme: %lfs\n", secondsBetween(start, end));

  readClock(&start);
  plain::stackPass(arr, n, result);
  readClock(&end);
  std::printf("Optimizovano vrijeme: %lfs\n", secondsBetween(start, end));
  return 0;
}
