#include "driver/memoryCheck.h"

#include <utility>

#include "memory/elementBytes.h"
#include "memory/physicalMemory.h"
#include "memory/systemLimits.h"

std::uint64_t runBytesNeeded(std::int32_t n) {
  return 2 * std::uint64_t{elementBytes(n)} + kRunMarginBytes;
}

std::vector<memoryLimit> machineMemoryLimits() {
  std::vector<memoryLimit> limits;
  if (const std::uint64_t physical = physicalMemoryBytes(); physical != 0) {
    limits.push_back({physical, "physical memory"});
  }
  for (memoryLimit& limit : systemMemoryLimits()) {
    limits.push_back(std::move(limit));
  }
  return limits;
}

std::optional<memoryLimit> memoryShortfall(std::uint64_t needed,
                                           const std::vector<memoryLimit>& limits) {
  for (const memoryLimit& limit : limits) {
    if (limit.bytes < needed) {
      return limit;
    }
  }
  return std::nullopt;
}

std::string memoryRefusal(std::uint64_t needed, const memoryLimit& shortfall) {
  return "cannot allocate the temperature and result arrays: " + std::to_string(needed) +
         " bytes needed, " + std::to_string(shortfall.bytes) + " available (" + shortfall.source +
         ")";
}
