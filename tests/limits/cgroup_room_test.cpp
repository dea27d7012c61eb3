/*
 * Checks the room cgroupRoom reports for a directory of limit and usage files written under the
 * scratch path. One table of cases runs against both versions' file names, so the two must give
 * the same answers. A separate test pins the exact value from which a limit counts as none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "case_name.h"
#include "limits/cgroupRoom.h"
#include "limits/kernelFile.h"
#include "reader_fixtures.h"

namespace {

using namespace spans;

struct CgroupCase {
  const char* name;
  const char* limit;  // nullptr: no such file
  const char* usage;
  // nullopt stands both for no limit and for a limit or usage that is absent or does not parse.
  std::optional<std::uint64_t> room;
};

std::optional<std::uint64_t> roomOf(const std::optional<memoryRoom>& limit) {
  return limit ? std::optional<std::uint64_t>(limit->room) : std::nullopt;
}

// A failing case is named, not dumped as bytes.
void PrintTo(const CgroupCase& c, std::ostream* os) { *os << c.name; }

class CgroupRoom : public Fixtures, public testing::WithParamInterface<CgroupCase> {};

// In the first case 8589934592 - 1073741824 = 7516192768, which is 7 << 30. In the second, 1000 -
// 4096 would wrap round in unsigned arithmetic, so the room must come out as 0.
const CgroupCase kCgroupCases[] = {
    {"RoomIsLimitMinusUsage", "8589934592\n", "1073741824\n", std::uint64_t{7} << 30},
    {"UsageAboveLimitLeavesNone", "1000\n", "4096\n", std::uint64_t{0}},
    {"MaxIsNoLimit", "max\n", "1073741824\n", std::nullopt},
    {"HugeNumberIsNoLimit", "9223372036854771712\n", "9261056\n", std::nullopt},
    {"MissingLimitIsNoLimit", nullptr, "4096\n", std::nullopt},
    {"MissingUsageIsUnknown", "8589934592\n", nullptr, std::nullopt},
    {"GarbageLimit", "8G\n", "4096\n", std::nullopt},
    {"GarbageUsage", "8589934592\n", "-1\n", std::nullopt},
    {"EmptyLimit", "", "4096\n", std::nullopt},
};

TEST_P(CgroupRoom, Version2) {
  const CgroupCase& c = GetParam();
  // A null pointer leaves the file out, while an empty string still goes to write, which keeps
  // MissingLimitIsNoLimit and EmptyLimit apart.
  if (c.limit != nullptr) write("v2/memory.max", c.limit);
  if (c.usage != nullptr) write("v2/memory.current", c.usage);
  EXPECT_EQ(roomOf(cgroupRoom(kernelDirectory(scratchPath + "/v2"), 2, "v2")), c.room);
}

TEST_P(CgroupRoom, Version1) {
  const CgroupCase& c = GetParam();
  if (c.limit != nullptr) write("v1/memory.limit_in_bytes", c.limit);
  if (c.usage != nullptr) write("v1/memory.usage_in_bytes", c.usage);
  EXPECT_EQ(roomOf(cgroupRoom(kernelDirectory(scratchPath + "/v1"), 1, "v1")), c.room);
}

INSTANTIATE_TEST_SUITE_P(Cases, CgroupRoom, testing::ValuesIn(kCgroupCases), byCaseName());

using NoLimit = Fixtures;

// Just below the threshold is a limit, at it none.
TEST_F(NoLimit, StartsAtTheThreshold) {
  // With no usage the room equals the limit, so the first check can compare against kNoLimitBytes
  // - 1 itself.
  write("c/memory.current", "0\n");
  write("c/memory.max", std::to_string(kNoLimitBytes - 1) + "\n");
  EXPECT_EQ(roomOf(cgroupRoom(kernelDirectory(scratchPath + "/c"), 2, "c")), kNoLimitBytes - 1);
  write("c/memory.max", std::to_string(kNoLimitBytes) + "\n");
  EXPECT_EQ(roomOf(cgroupRoom(kernelDirectory(scratchPath + "/c"), 2, "c")), std::nullopt);
}

}  // namespace
