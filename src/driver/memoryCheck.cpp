/*
 * Sizes a run in 64-bit arithmetic, holds that against the address space and the given memory
 * limits, and words the refusal when either falls short; nothing here allocates or prints.
 */
#include "driver/memoryCheck.h"

#include "memory/addressSpace.h"
#include "memory/elementBytes.h"
#include "messages/allocationFailure.h"
#include "passes/temperature.h"
#include "stack/stackF.h"

namespace spans {

namespace {

const char kArraysLead[] = "cannot allocate the temperature and result arrays: ";

}  // namespace

// At n = 2147483647 this is 2 * 8589934588 + 268435456 = 17448304632 bytes, far beyond 32 bits.
std::uint64_t runBytesNeeded(std::int32_t n) { return 2 * elementBytes(n) + kRunMarginBytes; }

bool addressSpaceHoldsRun(std::int32_t n) {
  // The total counts the stack block only through the margin, so its full size needs a test of its
  // own.
  return blockAddressable(elementBytes(n)) &&
         blockAddressable(stackBlockBytes(stackPassCapacity(n))) &&
         addressSpaceHolds(runBytesNeeded(n));
}

std::string addressSpaceRefusal(std::uint64_t needed) {
  return kArraysLead + std::to_string(needed) + " bytes needed, " +
         beyondAddressSpace(kAddressBits);
}

std::optional<memoryRoom> memoryShortfall(std::uint64_t needed,
                                          const std::vector<memoryRoom>& limits) {
  for (const memoryRoom& limit : limits) {
    // When several limits fall short, the caller's order decides which one the refusal names, not
    // the smallest room.
    if (limit.room < needed) {
      return limit;
    }
  }
  return std::nullopt;
}

std::string memoryRefusal(std::uint64_t needed, const memoryRoom& shortfall) {
  return kArraysLead + std::to_string(needed) + " bytes needed, " + std::to_string(shortfall.room) +
         " available (" + shortfall.name + ")";
}

}  // namespace spans
