// The fill's cost without Google Benchmark, for a target that has none (the
// Windows build, run under wine): fillRandom by the path this process's
// fill's check chose, one rand() call per element, and memset of the same
// bytes (one core's store limit), each on a prefaulted array of n elements (2^24
// by default), the given number of times (11 by default), alternating.
// Prints the chosen path, then the median and the range of each in
// nanoseconds per element.
//   fill-timing [n [repeats]]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/arrays.h"
#include "input/fillRandom.h"
#include "input/temperatureRange.h"
#include "memory/elementBytes.h"

namespace {

using namespace spans;

void randLoop(std::int32_t* arr, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) arr[i] = temperatureOf(std::rand());
}

// The arrays were allocated, so their bytes fit a size_t on this host.
void memsetOf(std::int32_t* arr, std::int32_t n) {
  std::memset(arr, 0x5A, static_cast<std::size_t>(elementBytes(n)));
}

using Work = void (*)(std::int32_t*, std::int32_t);

double nanosecondsPerElement(Work work, std::int32_t* arr, std::int32_t n) {
  const auto start = std::chrono::steady_clock::now();
  work(arr, n);
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count() / n;
}

}  // namespace

int main(int argc, char** argv) {
  const std::int32_t n = argc > 1 ? std::atoi(argv[1]) : std::int32_t{1} << 24;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 11;
  if (n <= 0 || repeats <= 0) {
    std::fprintf(stderr, "usage: fill-timing [n [repeats]]\n");
    return 2;
  }
  const arraysOrRefusal memory = allocateArrays(n, {});
  if (memory.arrays.arr == nullptr) {
    std::fprintf(stderr, "fill-timing: %s\n", memory.refusal.c_str());
    return 1;
  }
  std::printf("path %s\n", fillPathName(chosenFillPath()));
  std::srand(1);
  const struct {
    const char* name;
    Work work;
  } works[] = {{"fillRandom", fillRandom}, {"rand() loop", randLoop}, {"memset", memsetOf}};
  std::vector<double> times[3];
  for (int r = 0; r < repeats; ++r) {
    for (int w = 0; w < 3; ++w) {
      times[w].push_back(nanosecondsPerElement(works[w].work, memory.arrays.arr, n));
    }
  }
  for (int w = 0; w < 3; ++w) {
    std::vector<double>& t = times[w];
    std::sort(t.begin(), t.end());
    std::printf("%s, n %d: %.3f ns per element (median of %d; %.3f to %.3f)\n", works[w].name,
                static_cast<int>(n), t[t.size() / 2], repeats, t.front(), t.back());
  }
  releaseArrays(memory.arrays);
  return 0;
}
