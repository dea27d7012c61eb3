#pragma once

#include <cstdint>

// The span count of index i is the number of elements directly before i
// that are strictly smaller than arr[i]; the run ends at the first earlier
// element >= arr[i], or at the start of the array (count i). Both passes
// write exactly result[0..n) with those counts and read arr[0..n) only.
// Preconditions: arr and result each hold at least n elements and do not
// overlap. With n <= 0 neither pass does anything.

// Walks backwards from every index until an element that is not strictly
// smaller. Cost: sum of all span counts plus n comparisons, quadratic on a
// strictly rising array. Allocates nothing.
void temperatureUnoptimized(const std::int32_t* __restrict arr, std::int32_t n,
                            std::int32_t* __restrict result);

namespace spans {

// The capacity of the stack temperatureOptimized makes for n elements: n
// (0 for n <= 0). Every index is pushed once, so n entries always suffice;
// half of n would overflow on any non-increasing run longer than n / 2.
// Constant time.
constexpr std::int32_t stackPassCapacity(std::int32_t n) { return n > 0 ? n : 0; }

}  // namespace spans

// One forward sweep over a stack of the indices that can still stop a later
// walk. Cost: linear, each index pushed once and discarded at most once; one
// stack of stackPassCapacity(n) entries (stackBlockBytes of it), of which
// only the pages actually reached are backed (Windows charges the whole
// block to its commit limit at once). Ends the process with status 1 when
// the stack cannot be allocated (stackInit).
void temperatureOptimized(const std::int32_t* __restrict arr, std::int32_t n,
                          std::int32_t* __restrict result);
