#include "driver/memoryCheck.h"

#include "memory/elementBytes.h"

std::uint64_t runBytesNeeded(std::int32_t n) {
  return 2 * std::uint64_t{elementBytes(n)} + kRunMarginBytes;
}

std::optional<spans::memoryLimit> memoryShortfall(std::uint64_t needed,
                                                  const std::vector<spans::memoryLimit>& limits) {
  for (const spans::memoryLimit& limit : limits) {
    if (limit.room < needed) {
      return limit;
    }
  }
  return std::nullopt;
}

std::string memoryRefusal(std::uint64_t needed, const spans::memoryLimit& shortfall) {
  return "cannot allocate the temperature and result arrays: " + std::to_string(needed) +
         " bytes needed, " + std::to_string(shortfall.room) + " available (" + shortfall.source +
         ")";
}
