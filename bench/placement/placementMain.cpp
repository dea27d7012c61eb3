// Times the program's two passes and the plain build's copies of their
// loops on one input, in turn, and prints the median ns per element of each:
//   code-placement-<shift> [elements] [repetitions]   (2^27 and 5 by default)
// Lines: "<program|unaligned|plain> <backward|stack> <ns per element>",
// unaligned being the program's passes built without their alignment. The arrays are
// the program's own (allocateArrays: prefaulted, the result staggered), the
// input is fillRandom's after srand(1), and every pass's whole result must
// equal the plain backward scan's, or the harness ends with status 1.
// Built once per code shift (codeShift.cpp); scripts/code_placement.sh runs
// them all on one pinned core.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/arrays.h"
#include "input/fillRandom.h"
#include "passes/temperature.h"
#include "plainCopies.h"

// The program's passes built again without their 64-byte alignment
// (bench/CMakeLists.txt).
void unalignedTemperatureUnoptimized(const std::int32_t* arr, std::int32_t n, std::int32_t* result);
void unalignedTemperatureOptimized(const std::int32_t* arr, std::int32_t n, std::int32_t* result);

namespace {

using Pass = void (*)(const std::int32_t*, std::int32_t, std::int32_t*);

struct timedPass {
  const char* build;
  const char* pass;
  Pass run;
  std::vector<double> nsPerElement;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const long elements = argc > 1 ? std::atol(argv[1]) : 1L << 27;
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
  if (elements < 1 || elements > 2147483647L || repetitions < 1) {
    std::fprintf(stderr, "usage: %s [elements 1..2147483647] [repetitions >= 1]\n", argv[0]);
    return 2;
  }
  const auto n = static_cast<std::int32_t>(elements);
  const spans::arraysOrRefusal made = spans::allocateArrays(n, {});
  const spans::arraysOrRefusal reference = spans::allocateArrays(n, {});
  if (made.arrays.arr == nullptr || reference.arrays.arr == nullptr) {
    std::fprintf(stderr, "code-placement: %s%s\n", made.refusal.c_str(), reference.refusal.c_str());
    return 1;
  }
  const spans::spanArrays arrays = made.arrays;
  std::srand(1);
  fillRandom(arrays.arr, n);
  plainBackwardScan(arrays.arr, n, reference.arrays.result);

  timedPass passes[] = {{"program", "backward", temperatureUnoptimized, {}},
                        {"program", "stack", temperatureOptimized, {}},
                        {"unaligned", "backward", unalignedTemperatureUnoptimized, {}},
                        {"unaligned", "stack", unalignedTemperatureOptimized, {}},
                        {"plain", "backward", plainBackwardScan, {}},
                        {"plain", "stack", plainStackPass, {}}};
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(std::int32_t);
  for (int r = 0; r < repetitions; ++r) {
    for (timedPass& p : passes) {
      // A stale result must not pass for this pass's own.
      std::memset(arrays.result, 0xff, bytes);
      const auto start = std::chrono::steady_clock::now();
      p.run(arrays.arr, n, arrays.result);
      const auto end = std::chrono::steady_clock::now();
      p.nsPerElement.push_back(std::chrono::duration<double, std::nano>(end - start).count() /
                               static_cast<double>(n));
      if (std::memcmp(arrays.result, reference.arrays.result, bytes) != 0) {
        std::fprintf(stderr, "code-placement: %s %s pass disagrees with the plain backward scan\n",
                     p.build, p.pass);
        return 1;
      }
    }
  }
  for (const timedPass& p : passes) {
    std::printf("%s %s %.4f\n", p.build, p.pass, median(p.nsPerElement));
  }
  spans::releaseArrays(arrays);
  spans::releaseArrays(reference.arrays);
  return 0;
}
