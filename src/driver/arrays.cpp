#include "driver/arrays.h"

#include <cstdlib>

#include "memory/bigBlock.h"
#include "memory/commit.h"
#include "memory/elementBytes.h"

namespace {

std::int32_t* allocateOrExit(std::size_t bytes, const char* what) {
  auto* block = static_cast<std::int32_t*>(allocateBlock(bytes));
  if (block == nullptr) {
    exitAllocationFailure(what, bytes);
  }
  return block;
}

}  // namespace

spanArrays allocateArrays(std::int32_t n, memoryLimitsSource limits) {
  refuseUnlessMemoryFor(n, limits);
  const std::size_t bytes = elementBytes(n);
  spanArrays arrays{};
  arrays.n = n;
  arrays.arr = allocateOrExit(bytes, "the temperature array");
  arrays.result = allocateOrExit(bytes, "the result array");
  // The stack pass allocates its block while both arrays are held, after
  // two report lines; an address-space limit or strict overcommit that
  // cannot hold all three must stop the run here instead.
  if (!blockAvailable(bytes)) {
    exitAllocationFailure("the stack block", bytes);
  }
  const unsigned workers = commitWorkers();
  commitBlock(arrays.arr, bytes, workers);
  commitBlock(arrays.result, bytes, workers);
  return arrays;
}

void releaseArrays(spanArrays arrays) {
  std::free(arrays.result);
  std::free(arrays.arr);
}
