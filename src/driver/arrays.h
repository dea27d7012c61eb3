#pragma once

#include <cstdint>

// The run's two arrays of n 32-bit integers: the temperatures and the span
// counts computed from them.
struct spanArrays {
  std::int32_t* arr;
  std::int32_t* result;
  std::int32_t n;
};

// Allocates both arrays, n * 4 bytes each in 64-bit arithmetic, and commits
// every page of both so that no measured phase pays for page faults.
// Precondition: n >= 0. Failure ends the process with status 1 and one line
// on standard error naming the block and its size, before anything is
// written to standard output: when the platform reports less physical memory
// than both arrays need (checked first, because Linux grants oversized
// requests and kills the process later), or when an allocation fails.
// Cost: one page fault per (huge) page, ~17 GB of zeroing at full size.
spanArrays allocateArrays(std::int32_t n);

// Releases both arrays. The program itself leaves them to process exit;
// tests and benchmarks that make many call this.
void releaseArrays(spanArrays arrays);
