/*
 * Prints integers on one line, each padded to at least two columns.
 */
#include "input/printArray.h"

void printArray(const std::int32_t* arr, std::int32_t n, std::FILE* out) {
  for (std::int32_t i = 0; i < n; ++i) {
    std::fprintf(out, "%2d ", static_cast<int>(arr[i]));
  }
  std::fputc('\n', out);
}
