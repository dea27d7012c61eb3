#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "case_name.h"
#include "limits/machineLimits.h"
#include "limits/windowsMemory.h"

#if defined(_WIN32)
#include <windows.h>
// psapi.h needs the types windows.h declares first.
#include <psapi.h>

#include <cstdio>
#endif

namespace {

using namespace spans;

std::string listed(const std::vector<memoryRoom>& limits) {
  std::string text;
  for (const memoryRoom& limit : limits) {
    text += std::to_string(limit.room) + " " + limit.name + "\n";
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
    {"NoStatusLeavesTheJobsLimits",
     {0, 0, 0, true, kGiB, 4096, false, 0, 0},
     "1073737728 the job object's process memory limit\n"},
    // A call that succeeded says how much is installed: a figure of 0 then
    // is no room at all, not an unknown.
    {"NoCommitLeftIsNoRoom",
     {32 * kGiB, 20 * kGiB, 0, false, 0, 0, false, 0, 0},
     "21474836480 ullAvailPhys in GlobalMemoryStatusEx\n"
     "0 ullAvailPageFile in GlobalMemoryStatusEx\n"},
    {"NoPhysicalMemoryAvailableIsNoRoom",
     {32 * kGiB, 0, 40 * kGiB, false, 0, 0, false, 0, 0},
     "0 ullAvailPhys in GlobalMemoryStatusEx\n"
     "42949672960 ullAvailPageFile in GlobalMemoryStatusEx\n"},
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
bool closeTo(std::uint64_t a, std::uint64_t b) {
  return (a > b ? a - b : b - a) < std::uint64_t{256} << 20;
}

TEST(ReadWindowsMemoryFigures, GivesGlobalMemoryStatusExFigures) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  const windowsMemoryFigures figures = readWindowsMemoryFigures();
  EXPECT_EQ(figures.installed, status.ullTotalPhys);
  const std::vector<memoryRoom> limits = machineMemoryLimits();
  ASSERT_FALSE(limits.empty());
  EXPECT_EQ(limits[0].name, "physical memory");
  EXPECT_EQ(limits[0].room, status.ullTotalPhys);
  EXPECT_TRUE(closeTo(figures.availablePhysical, status.ullAvailPhys))
      << figures.availablePhysical << " against " << status.ullAvailPhys;
  EXPECT_TRUE(closeTo(figures.commitLeft, status.ullAvailPageFile))
      << figures.commitLeft << " against " << status.ullAvailPageFile;
  EXPECT_GT(figures.installed, 0u);
}

// The job query from inside a job this test puts its own process in (each
// test runs in a process of its own). Where the system keeps the job's
// limits, the reader gives them back; wine keeps none and says so, and the
// query and the commit reading still run.
TEST(ReadWindowsMemoryFigures, GivesTheLimitsOfTheJobItRunsIn) {
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  ASSERT_NE(job, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION set{};
  set.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_JOB_MEMORY;
  set.ProcessMemoryLimit = SIZE_T{64} << 30;
  set.JobMemoryLimit = SIZE_T{128} << 30;
  ASSERT_TRUE(SetInformationJobObject(job, JobObjectExtendedLimitInformation, &set, sizeof set));
  ASSERT_TRUE(AssignProcessToJobObject(job, GetCurrentProcess()));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION seen{};
  ASSERT_TRUE(QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &seen,
                                        sizeof seen, nullptr));
  const windowsMemoryFigures figures = readWindowsMemoryFigures();
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  ASSERT_TRUE(GetProcessMemoryInfo(
      GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters));
  // Wine gives a PrivateUsage of 0: the reader gives what the call gives.
  EXPECT_TRUE(closeTo(figures.processUsed, counters.PrivateUsage))
      << figures.processUsed << " against " << counters.PrivateUsage;
  const DWORD kept = seen.BasicLimitInformation.LimitFlags;
  EXPECT_EQ(figures.processLimited, (kept & JOB_OBJECT_LIMIT_PROCESS_MEMORY) != 0);
  EXPECT_EQ(figures.jobLimited, (kept & JOB_OBJECT_LIMIT_JOB_MEMORY) != 0);
  if ((kept & JOB_OBJECT_LIMIT_PROCESS_MEMORY) == 0) {
    std::printf("this system keeps no job memory limit (as wine): the query ran, gave none\n");
  } else {
    EXPECT_EQ(figures.processLimit, std::uint64_t{64} << 30);
    EXPECT_EQ(figures.jobLimit, std::uint64_t{128} << 30);
    const std::vector<memoryRoom> limits = windowsMemoryLimits(figures);
    ASSERT_EQ(limits.size(), 4u);
    EXPECT_EQ(limits[2].name, "the job object's process memory limit");
    EXPECT_EQ(limits[2].room, (std::uint64_t{64} << 30) - figures.processUsed);
  }
  CloseHandle(job);
}

#endif

}  // namespace
