/*
 * Seeds rand, fills an array from it and prints one.
 */
#include "driver/input.h"

#include <cstdlib>
#include <ctime>

void seedFromClock() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

void fillRandom(std::int32_t* arr, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    // rand is never negative, so the remainder is 0 .. 119 before the 1 is added.
    arr[i] = std::rand() % 120 + 1;
  }
}

void printArray(const std::int32_t* arr, std::int32_t n, std::FILE* out) {
  for (std::int32_t i = 0; i < n; ++i) {
    std::fprintf(out, "%2d ", static_cast<int>(arr[i]));
  }
  std::fputc('\n', out);
}
