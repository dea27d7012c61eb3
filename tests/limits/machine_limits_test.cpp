#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "limits/machineLimits.h"
#if !defined(_WIN32)
#include "meminfo.h"
#endif

namespace {

using namespace spans;

#if defined(_WIN32)
// What the program checks on Windows: installed memory first, then the
// figures of GlobalMemoryStatusEx.
TEST(MachineMemoryLimits, ChecksInstalledMemoryFirstThenWhatIsAvailable) {
  const std::vector<memoryRoom> limits = machineMemoryLimits();
  ASSERT_GE(limits.size(), 3u);
  EXPECT_EQ(limits[0].name, "physical memory");
  EXPECT_EQ(limits[1].name, "ullAvailPhys in GlobalMemoryStatusEx");
  EXPECT_EQ(limits[2].name, "ullAvailPageFile in GlobalMemoryStatusEx");
  EXPECT_LE(limits[1].room, limits[0].room);
}
#else
// Installed memory, not free memory: MemTotal, which the kernel reports in
// kB, so the two may differ by less than a page (64 KiB at most on Linux).
TEST(MachineMemoryLimits, BeginWithTheInstalledMemoryOfMemTotal) {
  const std::optional<std::uint64_t> total = systemMeminfoBytes("MemTotal");
  if (!total) GTEST_SKIP() << "no MemTotal in /proc/meminfo here to compare with";
  const std::vector<memoryRoom> limits = machineMemoryLimits();
  ASSERT_FALSE(limits.empty());
  EXPECT_EQ(limits[0].name, "physical memory");
  const std::uint64_t physical = limits[0].room;
  const std::uint64_t difference = physical > *total ? physical - *total : *total - physical;
  EXPECT_LT(difference, std::uint64_t{64} << 10)
      << "physical " << physical << ", MemTotal " << *total;
}

TEST(MachineMemoryLimits, ChecksPhysicalMemoryFirstThenMemAvailable) {
  if (!readMemAvailable("/proc/meminfo")) {
    GTEST_SKIP() << "no MemAvailable in /proc/meminfo here: the platform's own limits follow "
                    "the physical memory instead";
  }
  const std::vector<memoryRoom> limits = machineMemoryLimits();
  ASSERT_GE(limits.size(), 2u);
  EXPECT_EQ(limits[0].name, "physical memory");
  EXPECT_EQ(limits[1].name, "MemAvailable in /proc/meminfo");
  EXPECT_LE(limits[1].room, limits[0].room);
}
#endif

}  // namespace
