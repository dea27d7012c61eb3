/*
 * Lists this machine's memory limits, physical memory first and then systemMemoryLimits() in its
 * order, leaving out a physical size of 0.
 */
#include "limits/machineLimits.h"

#include <cstdint>
#include <utility>

#include "limits/physicalMemory.h"
#include "limits/systemLimits.h"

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
