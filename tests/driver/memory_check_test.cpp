/*
 * Checks the arithmetic and the wording that decide whether the benchmark may allocate its two
 * arrays, without allocating them. A byte count from runBytesNeeded goes to memoryShortfall with a
 * list of limits, and a limit that comes back is turned by memoryRefusal into the message the
 * tables spell out. The Windows cases put windowsMemoryLimits in front, to build that list from
 * raw figures. The address-space cases ask a separate question, with the element count and the
 * pointer width of the build.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "driver/benchmark.h"
#include "driver/memoryCheck.h"
#include "limits/windowsMemory.h"

namespace {

// Two arrays' bytes per element on top of the margin, up to the run's
// count, where a count in 32 bits would long have wrapped.
TEST(MemoryCheck, TheRunNeedsBothArraysAndTheMargin) {
  EXPECT_EQ(spans::runBytesNeeded(0), spans::kRunMarginBytes);
  EXPECT_EQ(spans::runBytesNeeded(1), spans::kRunMarginBytes + 2 * sizeof(std::int32_t));
  EXPECT_EQ(
      spans::runBytesNeeded(spans::kElementCount) - spans::runBytesNeeded(spans::kElementCount - 1),
      2 * sizeof(std::int32_t));
  // Working back from the total at the full count catches a wrap that the step above can miss,
  // since a wrapped total may still grow by 8.
  EXPECT_EQ((spans::runBytesNeeded(spans::kElementCount) - spans::kRunMarginBytes) /
                (2 * sizeof(std::int32_t)),
            std::uint64_t{spans::kElementCount});
}

// The decision on fixed limits: the machine's own have no say.
struct ShortfallCase {
  const char* name;
  std::vector<spans::memoryRoom> limits;
  std::string refusal;  // empty: the run may go ahead
};

// Objects at namespace scope are initialised in the order they are defined here, so kNeeded has to
// stay above kRefusal, and both above the tables built from them.
const std::uint64_t kNeeded = spans::runBytesNeeded(spans::kElementCount);
const std::string kRefusal =
    "cannot allocate the temperature and result arrays: " + std::to_string(kNeeded) +
    " bytes needed, ";
// These three serve as the limits that do not refuse, so each must stay at or above kNeeded or it
// would be named in place of the short one.
const spans::memoryRoom kPhysicalRoom{25271644160u, "physical memory"};
const spans::memoryRoom kAvailableRoom{24000000000u, "MemAvailable in /proc/meminfo"};
const spans::memoryRoom kCgroupRoom{20000000000u, "the cgroup memory limit of /sys/fs/cgroup/a"};

// ExactFit and CgroupShort hold the boundary from both sides: a limit equal to kNeeded passes, one
// byte less refuses. FirstShortfallIsNamed puts 1000 before 10 and expects 1000, so list order
// decides and not the tightest limit.
const ShortfallCase kShortfallCases[] = {
    {"AllRoomy", {kPhysicalRoom, kAvailableRoom, kCgroupRoom}, ""},
    {"NothingReadable", {}, ""},
    {"ExactFit", {{kNeeded, "physical memory"}, {kNeeded, "MemAvailable in /proc/meminfo"}}, ""},
    {"PhysicalShort",
     {{17179869184u, "physical memory"}, kAvailableRoom, kCgroupRoom},
     kRefusal + "17179869184 available (physical memory)"},
    {"AvailableShort",
     {kPhysicalRoom, {12884901888u, "MemAvailable in /proc/meminfo"}, kCgroupRoom},
     kRefusal + "12884901888 available (MemAvailable in /proc/meminfo)"},
    {"CgroupShort",
     {kPhysicalRoom, kAvailableRoom, {kNeeded - 1, "the cgroup memory limit of /sys/fs/cgroup/a"}},
     kRefusal + std::to_string(kNeeded - 1) +
         " available (the cgroup memory limit of /sys/fs/cgroup/a)"},
    {"OuterCgroupShort",
     {kPhysicalRoom, kCgroupRoom, {0, "the cgroup memory limit of /sys/fs/cgroup"}},
     kRefusal + "0 available (the cgroup memory limit of /sys/fs/cgroup)"},
    {"FirstShortfallIsNamed",
     {{1000, "physical memory"}, {10, "MemAvailable in /proc/meminfo"}},
     kRefusal + "1000 available (physical memory)"},
};

class MemoryShortfall : public testing::TestWithParam<ShortfallCase> {};

TEST_P(MemoryShortfall, RefusesOnTheFirstLimitThatLeavesTooLittle) {
  const ShortfallCase& c = GetParam();
  const std::optional<spans::memoryRoom> shortfall = spans::memoryShortfall(kNeeded, c.limits);
  if (c.refusal.empty()) {
    EXPECT_EQ(shortfall, std::nullopt);
  } else {
    // An ASSERT ends the test here, because dereferencing an empty optional below would be
    // undefined.
    ASSERT_TRUE(shortfall.has_value());
    EXPECT_EQ(spans::memoryRefusal(kNeeded, *shortfall), c.refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryShortfall, testing::ValuesIn(kShortfallCases), byCaseName());

// The 64-bit operand makes products such as 40 * kGiB 64-bit too; they would not fit in 32 bits.
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// The run's refusal from Windows figures handed in: the line names the
// limit that is short, the first in the order they are checked.
struct WindowsRefusalCase {
  const char* name;
  spans::windowsMemoryFigures figures;
  std::string refusal;  // empty: the run may go ahead
};

// Each refusing row alters one limit of RoomEverywhere, whose zeros after a false flag must not
// count as limits. The job rows expect the limit less what is used: 1 GiB - 4096 = 1073737728, and
// 17 GiB - 1 GiB = 17179869184.
const WindowsRefusalCase kWindowsRefusalCases[] = {
    {"RoomEverywhere", {32 * kGiB, 20 * kGiB, 40 * kGiB, false, 0, 0, false, 0, 0}, ""},
    {"LittlePhysicalMemoryAvailable",
     {32 * kGiB, 12 * kGiB, 40 * kGiB, false, 0, 0, false, 0, 0},
     kRefusal + "12884901888 available (ullAvailPhys in GlobalMemoryStatusEx)"},
    {"LittleCommitLeft",
     {32 * kGiB, 20 * kGiB, 16 * kGiB, false, 0, 0, false, 0, 0},
     kRefusal + "17179869184 available (ullAvailPageFile in GlobalMemoryStatusEx)"},
    {"AProcessLimitOfAJob",
     {32 * kGiB, 20 * kGiB, 40 * kGiB, true, kGiB, 4096, false, 0, 0},
     kRefusal + "1073737728 available (the job object's process memory limit)"},
    {"AJobLimit",
     {32 * kGiB, 20 * kGiB, 40 * kGiB, false, 0, 0, true, 17 * kGiB, kGiB},
     kRefusal + "17179869184 available (the job object's job memory limit)"},
};

class WindowsRefusal : public testing::TestWithParam<WindowsRefusalCase> {};

TEST_P(WindowsRefusal, NamesTheFirstShortLimit) {
  const WindowsRefusalCase& c = GetParam();
  const std::uint64_t needed = spans::runBytesNeeded(spans::kElementCount);
  const std::optional<spans::memoryRoom> shortfall =
      spans::memoryShortfall(needed, spans::windowsMemoryLimits(c.figures));
  if (c.refusal.empty()) {
    // The message is evaluated only when the expectation fails, which is when shortfall holds a
    // value, so the dereference is valid.
    EXPECT_FALSE(shortfall.has_value()) << shortfall->name;
  } else {
    ASSERT_TRUE(shortfall.has_value());
    EXPECT_EQ(spans::memoryRefusal(needed, *shortfall), c.refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsRefusal, testing::ValuesIn(kWindowsRefusalCases),
                         byCaseName());

// Which runs an address space can hold at all, for either width: a 32-bit
// one holds one block of up to PTRDIFF_MAX (2^31 - 1) bytes and blocks of
// up to SIZE_MAX (2^32 - 1) in all.
struct AddressSpaceCase {
  const char* name;
  std::int32_t n;
  bool in32Bits;
  bool in64Bits;
};

// At 4 bytes an element, 2^29 elements take 2^31 bytes, one past PTRDIFF_Max in 32 bits. One
// element fewer gives 2^31 - 4 bytes an array and 2^32 - 8 for both, just under SIZE_MAX, so that
// row is false only if more than the elements' own bytes is counted.
const AddressSpaceCase kAddressSpaceCases[] = {
    {"Empty", 0, true, true},
    {"GibibyteArrays", std::int32_t{1} << 28, true, true},
    {"EachArrayFitsButNotBoth", (std::int32_t{1} << 29) - 1, false, true},
    {"AnArrayPastPtrdiffMax", std::int32_t{1} << 29, false, true},
    {"TheRun", spans::kElementCount, false, true},
};

class AddressSpaceHoldsRun : public testing::TestWithParam<AddressSpaceCase> {};

TEST_P(AddressSpaceHoldsRun, ByTheHostsWidth) {
  const AddressSpaceCase& c = GetParam();
  // A build checks one column only, so a change to the other goes unnoticed until the tests run at
  // that width.
  EXPECT_EQ(spans::addressSpaceHoldsRun(c.n), sizeof(void*) >= 8 ? c.in64Bits : c.in32Bits);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressSpaceHoldsRun, testing::ValuesIn(kAddressSpaceCases),
                         byCaseName());

TEST(AddressSpaceRefusal, GivesTheTrueFigureAndTheWidth) {
  EXPECT_EQ(spans::addressSpaceRefusal(kNeeded),
            "cannot allocate the temperature and result arrays: " + std::to_string(kNeeded) +
                " bytes needed, more than a " + (sizeof(void*) >= 8 ? "64" : "32") +
                "-bit address space holds");
}

}  // namespace
