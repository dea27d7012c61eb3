#include "driver/arrays.h"

#include <cstddef>
#include <optional>

#include "driver/memoryCheck.h"
#include "memory/bigBlock.h"
#include "memory/elementBytes.h"
#include "memory/prefault.h"
#include "memory/staggeredBlock.h"
#include "messages/allocationFailure.h"
#include "passes/temperature.h"
#include "stack/stackF.h"

namespace spans {

arraysOrRefusal allocateArrays(std::int32_t n, const std::vector<memoryRoom>& limits) {
  const std::uint64_t needed = runBytesNeeded(n);
  // First, as no memory could make up for it; and it is what makes the
  // conversions to size_t below exact.
  if (!addressSpaceHoldsRun(n)) {
    return {{}, addressSpaceRefusal(needed)};
  }
  if (const std::optional<memoryRoom> shortfall = memoryShortfall(needed, limits)) {
    return {{}, memoryRefusal(needed, *shortfall)};
  }
  // The messages give the 64-bit counts; the allocations take them as
  // size_t, exact once the address space has been found to hold them.
  const std::uint64_t arrayBytes = elementBytes(n);
  const auto bytes = static_cast<std::size_t>(arrayBytes);
  spanArrays arrays{};
  arrays.n = n;
  arrays.arr = static_cast<std::int32_t*>(allocateBlock(bytes));
  if (arrays.arr == nullptr) {
    return {{}, allocationFailure("the temperature array", arrayBytes)};
  }
  // Staggered: both passes store result[i] and soon load temperatures just
  // behind it, which an array at arr's offset into a page would make wait.
  arrays.result = static_cast<std::int32_t*>(allocateStaggeredBlock(bytes));
  if (arrays.result == nullptr) {
    releaseArrays(arrays);
    return {{}, allocationFailure("the result array", arrayBytes)};
  }
  // The stack pass allocates its block while both arrays are held, after
  // two report lines; an address-space limit or strict overcommit that
  // cannot hold all three must stop the run here instead.
  const std::uint64_t stackBytes = stackBlockBytes(stackPassCapacity(n));
  if (!blockAvailable(static_cast<std::size_t>(stackBytes))) {
    releaseArrays(arrays);
    return {{}, allocationFailure("the stack block", stackBytes)};
  }
  const unsigned workers = prefaultWorkers();
  prefaultBlock(arrays.arr, bytes, workers);
  prefaultBlock(arrays.result, bytes, workers);
  return {arrays, {}};
}

void releaseArrays(spanArrays arrays) {
  releaseStaggeredBlock(arrays.result);
  releaseBlock(arrays.arr);
}

}  // namespace spans
