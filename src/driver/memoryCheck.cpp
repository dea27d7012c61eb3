#include "driver/memoryCheck.h"

#include <cstdio>
#include <cstdlib>

#include "memory/physicalMemory.h"

std::uint64_t runBytesNeeded(std::int32_t n) {
  return 2 * static_cast<std::uint64_t>(n) * sizeof(std::int32_t) + kRunMarginBytes;
}

std::optional<memoryLimit> memoryShortfall(std::uint64_t needed) {
  const std::uint64_t physical = physicalMemoryBytes();
  if (!fitsInPhysicalMemory(needed, physical)) {
    return memoryLimit{physical, "physical memory"};
  }
  for (const memoryLimit& limit : memoryLimitsNow()) {
    if (limit.bytes < needed) {
      return limit;
    }
  }
  return std::nullopt;
}

void refuseUnlessMemoryFor(std::int32_t n) {
  const std::uint64_t needed = runBytesNeeded(n);
  const std::optional<memoryLimit> shortfall = memoryShortfall(needed);
  if (!shortfall) {
    return;
  }
  std::fprintf(stderr,
               "temperature-spans: cannot allocate the temperature and result arrays: "
               "%llu bytes needed, %llu available (%s)\n",
               static_cast<unsigned long long>(needed),
               static_cast<unsigned long long>(shortfall->bytes), shortfall->source.c_str());
  std::exit(1);
}
