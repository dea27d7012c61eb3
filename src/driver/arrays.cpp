#include "driver/arrays.h"

#include <cstdio>
#include <cstdlib>

#include "memory/bigBlock.h"
#include "memory/physicalMemory.h"

namespace {

std::int32_t* allocateCommitted(std::size_t bytes, const char* what) {
  auto* block = static_cast<std::int32_t*>(allocateBlock(bytes));
  if (block == nullptr) {
    exitAllocationFailure(what, bytes);
  }
  commitBlock(block, bytes);
  return block;
}

}  // namespace

spanArrays allocateArrays(std::int32_t n) {
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(std::int32_t);
  const std::uint64_t physical = physicalMemoryBytes();
  if (!fitsInPhysicalMemory(2 * static_cast<std::uint64_t>(bytes), physical)) {
    std::fprintf(stderr,
                 "temperature-spans: cannot allocate the temperature and result arrays: "
                 "%llu bytes, more than the %llu bytes of physical memory\n",
                 2 * static_cast<unsigned long long>(bytes),
                 static_cast<unsigned long long>(physical));
    std::exit(1);
  }
  spanArrays arrays{};
  arrays.n = n;
  arrays.arr = allocateCommitted(bytes, "the temperature array");
  arrays.result = allocateCommitted(bytes, "the result array");
  return arrays;
}

void releaseArrays(spanArrays arrays) {
  std::free(arrays.result);
  std::free(arrays.arr);
}
