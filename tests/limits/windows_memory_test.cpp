#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "case_name.h"
#include "limits/physicalMemory.h"
#include "limits/windowsMemory.h"

#if defined(_WIN32)
#include <windows.h>

#include "limits/windowsMemoryReader.h"
#endif

namespace {

std::string listed(const std::vector<memoryLimit>& limits) {
  std::string text;
  for (const memoryLimit& limit : limits) {
    text += std::to_string(limit.room) + " " + limit.source + "\n";
  }
  return text;
}

// The Windows reader's arithmetic on figures handed in, so it runs on every
// platform: which limits the figures make, in which order, and what each
// leaves.
struct FiguresCase {
  const char* name;
  windowsMemoryFigures figures;
  const char* limits;
};

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

const FiguresCase kFiguresCases[] = {
    {"OutsideAnyJob",
     {32 * kGiB, 20 * kGiB, 40 * kGiB, false, 0, 0, false, 0, 0},
     "21474836480 ullAvailPhys in GlobalMemoryStatusEx\n"
     "42949672960 ullAvailPageFile in GlobalMemoryStatusEx\n"},
    {"ProcessLimitLessItsOwnCommit",
     {32 * kGiB, 20 * kGiB, 40 * kGiB, true, 4 * kGiB, kGiB, false, 0, 0},
     "21474836480 ullAvailPhys in GlobalMemoryStatusEx\n"
     "42949672960 ullAvailPageFile in GlobalMemoryStatusEx\n"
     "3221225472 the job object's process memory limit\n"},
    {"JobLimitLessTheJobsCommit",
     {32 * kGiB, 20 * kGiB, 40 * kGiB, false, 0, 0, true, 16 * kGiB, 6 * kGiB},
     "21474836480 ullAvailPhys in GlobalMemoryStatusEx\n"
     "42949672960 ullAvailPageFile in GlobalMemoryStatusEx\n"
     "10737418240 the job object's job memory limit\n"},
    {"BothJobLimitsInOrder",
     {32 * kGiB, 20 * kGiB, 40 * kGiB, true, 8 * kGiB, 0, true, 2 * kGiB, kGiB},
     "21474836480 ullAvailPhys in GlobalMemoryStatusEx\n"
     "42949672960 ullAvailPageFile in GlobalMemoryStatusEx\n"
     "8589934592 the job object's process memory limit\n"
     "1073741824 the job object's job memory limit\n"},
    {"UsageAtOrAboveALimitLeavesNothing",
     {32 * kGiB, 20 * kGiB, 40 * kGiB, true, kGiB, kGiB, true, kGiB, 2 * kGiB},
     "21474836480 ullAvailPhys in GlobalMemoryStatusEx\n"
     "42949672960 ullAvailPageFile in GlobalMemoryStatusEx\n"
     "0 the job object's process memory limit\n"
     "0 the job object's job memory limit\n"},
    {"ALimitWithItsFlagUnsetIsNoLimit",
     {32 * kGiB, 20 * kGiB, 40 * kGiB, false, kGiB, 0, false, kGiB, 0},
     "21474836480 ullAvailPhys in GlobalMemoryStatusEx\n"
     "42949672960 ullAvailPageFile in GlobalMemoryStatusEx\n"},
    {"NoStatusIsNoLimit", {0, 0, 0, false, 0, 0, false, 0, 0}, ""},
    {"LittleCommitLeft",
     {32 * kGiB, 20 * kGiB, 12 * kGiB, false, 0, 0, false, 0, 0},
     "21474836480 ullAvailPhys in GlobalMemoryStatusEx\n"
     "12884901888 ullAvailPageFile in GlobalMemoryStatusEx\n"},
};

class WindowsMemoryLimits : public testing::TestWithParam<FiguresCase> {};

TEST_P(WindowsMemoryLimits, FollowTheFiguresHandedIn) {
  EXPECT_EQ(listed(windowsMemoryLimits(GetParam().figures)), GetParam().limits);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsMemoryLimits, testing::ValuesIn(kFiguresCases),
                         byCaseName());

#if defined(_WIN32)
// The reader against the call it wraps: the installed memory does not move,
// what is available may between the two readings, by a little.
TEST(ReadWindowsMemoryFigures, GivesGlobalMemoryStatusExFigures) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  const windowsMemoryFigures figures = readWindowsMemoryFigures();
  EXPECT_EQ(figures.installed, status.ullTotalPhys);
  EXPECT_EQ(physicalMemoryBytes(), status.ullTotalPhys);
  const auto closeTo = [](std::uint64_t a, std::uint64_t b) {
    return (a > b ? a - b : b - a) < std::uint64_t{256} << 20;
  };
  EXPECT_TRUE(closeTo(figures.availablePhysical, status.ullAvailPhys))
      << figures.availablePhysical << " against " << status.ullAvailPhys;
  EXPECT_TRUE(closeTo(figures.commitLeft, status.ullAvailPageFile))
      << figures.commitLeft << " against " << status.ullAvailPageFile;
  EXPECT_GT(figures.installed, 0u);
}

#endif

}  // namespace
