#include "passes/temperature.h"

void temperatureUnoptimized(const std::int32_t* __restrict arr, std::int32_t n,
                            std::int32_t* __restrict result) {
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t counter = 0;
    std::int32_t j = i - 1;
    while (j >= 0 && arr[j] < arr[i]) {
      ++counter;
      --j;
    }
    result[i] = counter;
  }
}
