/*
 * Feeds made-up Windows memory figures through windowsMemoryLimits and memoryShortfall, and
 * compares the message from memoryRefusal with the one each row expects. The figures come from the
 * table, so the result does not depend on the memory of the host.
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

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// Built from runBytesNeeded, so the expected text follows a change of the element count or the
// margin.
const std::string kRefusal = "cannot allocate the temperature and result arrays: " +
                             std::to_string(spans::runBytesNeeded(spans::kElementCount)) +
                             " bytes needed, ";

// The run's refusal from Windows figures handed in: the line names the
// limit that is short, the first in the order they are checked.
struct WindowsRefusalCase {
  const char* name;
  spans::windowsMemoryFigures figures;
  std::string refusal;  // empty: the run may go ahead
};

// 16 GiB is 17179869184 bytes, only 8 more than two arrays of 2^31 - 1 four-byte elements, so the
// LittleCommitLeft and AJobLimit rows refuse because of the margin on top.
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
    // An unexpected shortfall is named in the failure output; on success the streamed part is
    // skipped and the empty optional is not read.
    EXPECT_FALSE(shortfall.has_value()) << shortfall->name;
  } else {
    ASSERT_TRUE(shortfall.has_value());
    EXPECT_EQ(spans::memoryRefusal(needed, *shortfall), c.refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsRefusal, testing::ValuesIn(kWindowsRefusalCases),
                         byCaseName());

}  // namespace
