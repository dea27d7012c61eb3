#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "limits/machineLimits.h"
#include "limits/physicalMemory.h"
#include "meminfo.h"

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)
// Installed memory, not free memory: MemTotal, which the kernel reports in
// kB, so the two may differ by less than a page.
TEST(PhysicalMemoryBytes, IsTheInstalledMemoryOfMemTotal) {
  const std::uint64_t total = systemMeminfoBytes("MemTotal").value_or(0);
  ASSERT_GT(total, 0u) << "no MemTotal in /proc/meminfo";
  const std::uint64_t physical = physicalMemoryBytes();
  const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  const std::uint64_t difference = physical > total ? physical - total : total - physical;
  EXPECT_LT(difference, page) << "physical " << physical << ", MemTotal " << total;
}

TEST(MachineMemoryLimits, ChecksPhysicalMemoryFirstThenMemAvailable) {
  const std::vector<memoryLimit> limits = machineMemoryLimits();
  ASSERT_GE(limits.size(), 2u);
  EXPECT_EQ(limits[0].source, "physical memory");
  EXPECT_EQ(limits[1].source, "MemAvailable in /proc/meminfo");
  EXPECT_LE(limits[1].room, limits[0].room);
}
#endif

}  // namespace
