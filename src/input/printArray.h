#pragma once

#include <cstdint>
#include <cstdio>

// Writes each of arr[0..n) as "%2d " and then one newline to out; for
// n <= 0 only the newline. Debugging aid: the run never prints its arrays.
// Output errors are the caller's to check on out. Cost: one formatted
// write per element.
void printArray(const std::int32_t* arr, std::int32_t n, std::FILE* out = stdout);
