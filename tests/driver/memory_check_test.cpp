#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "case_name.h"
#include "driver/benchmark.h"
#include "driver/memoryCheck.h"

namespace {

TEST(MemoryCheck, TheRunNeedsBothArraysAndTheMargin) {
  EXPECT_EQ(runBytesNeeded(kElementCount), 17179869176u + kRunMarginBytes);
  EXPECT_EQ(runBytesNeeded(0), kRunMarginBytes);
}

// The decision on fixed limits: the machine's own have no say.
struct ShortfallCase {
  const char* name;
  std::vector<spans::memoryLimit> limits;
  const char* refusal;  // nullptr: the run may go ahead
};

const std::uint64_t kNeeded = 17448304632u;  // runBytesNeeded(kElementCount)
const spans::memoryLimit kPhysicalRoom{25271644160u, "physical memory"};
const spans::memoryLimit kAvailableRoom{24000000000u, "MemAvailable in /proc/meminfo"};
const spans::memoryLimit kCgroupRoom{20000000000u, "the cgroup memory limit of /sys/fs/cgroup/a"};

const ShortfallCase kShortfallCases[] = {
    {"AllRoomy", {kPhysicalRoom, kAvailableRoom, kCgroupRoom}, nullptr},
    {"NothingReadable", {}, nullptr},
    {"ExactFit",
     {{kNeeded, "physical memory"}, {kNeeded, "MemAvailable in /proc/meminfo"}},
     nullptr},
    {"PhysicalShort",
     {{17179869184u, "physical memory"}, kAvailableRoom, kCgroupRoom},
     "cannot allocate the temperature and result arrays: 17448304632 bytes needed, "
     "17179869184 available (physical memory)"},
    {"AvailableShort",
     {kPhysicalRoom, {12884901888u, "MemAvailable in /proc/meminfo"}, kCgroupRoom},
     "cannot allocate the temperature and result arrays: 17448304632 bytes needed, "
     "12884901888 available (MemAvailable in /proc/meminfo)"},
    {"CgroupShort",
     {kPhysicalRoom, kAvailableRoom, {kNeeded - 1, "the cgroup memory limit of /sys/fs/cgroup/a"}},
     "cannot allocate the temperature and result arrays: 17448304632 bytes needed, "
     "17448304631 available (the cgroup memory limit of /sys/fs/cgroup/a)"},
    {"OuterCgroupShort",
     {kPhysicalRoom, kCgroupRoom, {0, "the cgroup memory limit of /sys/fs/cgroup"}},
     "cannot allocate the temperature and result arrays: 17448304632 bytes needed, "
     "0 available (the cgroup memory limit of /sys/fs/cgroup)"},
    {"FirstShortfallIsNamed",
     {{1000, "physical memory"}, {10, "MemAvailable in /proc/meminfo"}},
     "cannot allocate the temperature and result arrays: 17448304632 bytes needed, "
     "1000 available (physical memory)"},
};

class MemoryShortfall : public testing::TestWithParam<ShortfallCase> {};

TEST_P(MemoryShortfall, RefusesOnTheFirstLimitThatLeavesTooLittle) {
  const ShortfallCase& c = GetParam();
  ASSERT_EQ(runBytesNeeded(kElementCount), kNeeded);
  const std::optional<spans::memoryLimit> shortfall = memoryShortfall(kNeeded, c.limits);
  if (c.refusal == nullptr) {
    EXPECT_EQ(shortfall, std::nullopt);
  } else {
    ASSERT_TRUE(shortfall.has_value());
    EXPECT_EQ(memoryRefusal(kNeeded, *shortfall), c.refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryShortfall, testing::ValuesIn(kShortfallCases), byCaseName());

}  // namespace
