/*
 * Forwards both calls unchanged to the inline loops.
 */
#include "plainCopies.h"

#include "../baseline/plainLoops.h"

void plainBackwardScan(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  plain::backwardScan(arr, n, result);
}

void plainStackPass(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  // Aborts the process when malloc refuses the index stack.
  plain::stackPass(arr, n, result);
}
