#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "limits/cgroupViews.h"
#include "limits/kernelFile.h"
#include "limits/machineLimits.h"
#include "posix_files.h"
#include "reader_fixtures.h"

namespace {

using namespace spans;

using ReadMemAvailable = Fixtures;

TEST_F(ReadMemAvailable, ReadsTheLineInKibibytes) {
  const std::string path = write("meminfo",
                                 "MemTotal:       24680668 kB\n"
                                 "MemFree:        24000000 kB\n"
                                 "MemAvailable:   12582912 kB\n"
                                 "Buffers:            1024 kB\n");
  EXPECT_EQ(readMemAvailable(path), std::optional<std::uint64_t>(std::uint64_t{12} << 30));
}

TEST_F(ReadMemAvailable, GivesNothingForMissingOrGarbledFiles) {
  EXPECT_EQ(readMemAvailable(scratchPath + "/absent"), std::nullopt);
  EXPECT_EQ(readMemAvailable(write("old", "MemTotal: 1000 kB\nMemFree: 500 kB\n")), std::nullopt);
  EXPECT_EQ(readMemAvailable(write("words", "MemAvailable: lots kB\n")), std::nullopt);
  EXPECT_EQ(readMemAvailable(write("unit", "MemAvailable: 1000 MB\n")), std::nullopt);
  EXPECT_EQ(readMemAvailable(write("huge", "MemAvailable: 99999999999999999999 kB\n")),
            std::nullopt);
}

// A whole system's files in one system directory: meminfo, a process in a
// v2 cgroup two levels deep and in a v1 memory cgroup, both hierarchies
// mounted. Each version's directories hold only that version's files, so
// a reader given the other version's directory finds nothing.
class MemoryLimitsNow : public Fixtures {
 protected:
  void SetUp() override {
    Fixtures::SetUp();
    if (IsSkipped()) return;
    write("proc/meminfo", "MemTotal: 24680668 kB\nMemAvailable: 20971520 kB\n");
    write("proc/self/cgroup", "4:memory:/jobs/7\n1:cpu:/\n0::/work/run\n");
    write("proc/self/mountinfo",
          "36 32 0:33 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n"
          "42 32 0:39 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n");
    write("sys/fs/cgroup/memory/jobs/7/memory.limit_in_bytes", "4294967296\n");
    write("sys/fs/cgroup/memory/jobs/7/memory.usage_in_bytes", "1073741824\n");
    write("sys/fs/cgroup/memory/jobs/memory.limit_in_bytes", "9223372036854771712\n");
    write("sys/fs/cgroup/memory/jobs/memory.usage_in_bytes", "1073741824\n");
    write("sys/fs/cgroup/unified/work/run/memory.max", "max\n");
    write("sys/fs/cgroup/unified/work/run/memory.current", "4096\n");
    write("sys/fs/cgroup/unified/work/memory.max", "17179869184\n");
    write("sys/fs/cgroup/unified/work/memory.current", "2147483648\n");
  }
};

TEST_F(MemoryLimitsNow, ReadsEachVersionWithItsOwnReaderBelowTheSystemDirectory) {
  EXPECT_EQ(listed(memoryLimitsNow(scratchPath)),
            "21474836480 MemAvailable in " + scratchPath + "/proc/meminfo\n" +
                "3221225472 the cgroup memory limit of " + scratchPath +
                "/sys/fs/cgroup/memory/jobs/7\n" + "15032385536 the cgroup memory limit of " +
                scratchPath + "/sys/fs/cgroup/unified/work\n");
}

TEST_F(MemoryLimitsNow, AMissingFileLeavesOnlyItsOwnLimitOut) {
  std::remove((scratchPath + "/proc/meminfo").c_str());
  std::remove((scratchPath + "/sys/fs/cgroup/memory/jobs/7/memory.usage_in_bytes").c_str());
  EXPECT_EQ(
      listed(memoryLimitsNow(scratchPath)),
      "15032385536 the cgroup memory limit of " + scratchPath + "/sys/fs/cgroup/unified/work\n");
  std::remove((scratchPath + "/proc/self/mountinfo").c_str());
  EXPECT_EQ(listed(memoryLimitsNow(scratchPath)), "");
}

// The prefixes of `path` that end a component, innermost first, down to
// `top` (which must be one).
std::vector<std::string> upTo(const std::string& path, const std::string& top) {
  std::vector<std::string> out;
  for (std::string p = path; p.size() > top.size(); p.erase(p.rfind('/'))) out.push_back(p);
  out.push_back(top);
  return out;
}

// cgroup2 mounts on mount 1 at /m0, /m1 and on, ids from 500.
std::string distinctMountPoints(std::size_t count, const std::string& root = "/") {
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    lines += std::to_string(500 + i) + " 1 0:26 " + root + " /m" + std::to_string(i) +
             " rw - cgroup2 cgroup2 rw\n";
  }
  return lines;
}

// The directories as descended() writes them, all of one version.
std::string asListed(int version, const std::vector<std::string>& directories) {
  std::string text;
  for (const std::string& d : directories) text += "v" + std::to_string(version) + " " + d + "\n";
  return text;
}

// What a hostile or merely unusual environment can put in these files, one
// row per way a reader once went wrong. Files are written below a scratch
// directory; the readers' system directory is its "system" folder, so
// "outside/..." is a sibling of it that no limit may come from. "{system}"
// in the expectations stands for the system directory.
struct TreeCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string directories;  // descended(memoryCgroupViews), "v<version> <path>" per line
  std::string limits;       // memoryLimitsNow, "<bytes> <name>" per line
};

using namespace std::string_literals;

const std::pair<std::string, std::string> kMeminfo{"system/proc/meminfo",
                                                   "MemAvailable: 1024 kB\n"};
const char* const kMemAvailable = "1048576 MemAvailable in {system}/proc/meminfo\n";
const std::string kV2Mount = "30 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n";

const TreeCase kTreeCases[] = {
    {"RelativeCgroupPathUnderAMountOfTheWholeHierarchy",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::user.slice\n"},
      {"system/proc/self/mountinfo", kV2Mount},
      {"system/sys/fs/cgroup/memory.max", "4096\n"},
      {"system/sys/fs/cgroup/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"DotDotInTheCgroupPath",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/../../../../outside\n"},
      {"system/proc/self/mountinfo", kV2Mount},
      {"outside/memory.max", "4096\n"},
      {"outside/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"DotDotInTheMountPoint",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo", "30 1 0:26 / /../outside rw - cgroup2 cgroup2 rw\n"},
      {"outside/memory.max", "4096\n"},
      {"outside/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"RelativeMountPoint",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo", "30 1 0:26 / ../outside rw - cgroup2 cgroup2 rw\n"},
      {"system../outside/memory.max", "4096\n"},
      {"system../outside/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"EscapedSpaceInTheMountPoint",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo", "30 1 0:26 / /sys/fs/cgroup\\040v2 rw - cgroup2 cgroup2 rw\n"},
      {"system/sys/fs/cgroup v2/memory.max", "8192\n"},
      {"system/sys/fs/cgroup v2/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup v2\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup v2\n"},
    {"EscapedTabNewlineAndBackslash",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo", "30 1 0:26 / /c\\011g\\012r\\134p rw - cgroup2 cgroup2 rw\n"},
      {"system/c\tg\nr\\p/memory.max", "8192\n"},
      {"system/c\tg\nr\\p/memory.current", "4096\n"}},
     "v2 /c\tg\nr\\p\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/c\tg\nr\\p\n"},
    {"EscapedSpaceInAV1MountRoot",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/my jobs/7\n"},
      {"system/proc/self/mountinfo",
       "36 32 0:33 /my\\040jobs /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n"},
      {"system/sys/fs/cgroup/memory/7/memory.limit_in_bytes", "8192\n"},
      {"system/sys/fs/cgroup/memory/7/memory.usage_in_bytes", "1024\n"}},
     "v1 /sys/fs/cgroup/memory/7\nv1 /sys/fs/cgroup/memory\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "7168 the cgroup memory limit of {system}/sys/fs/cgroup/memory/7\n"},
    {"AnEscapeTheKernelDoesNotWrite",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo",
       "30 1 0:26 / /cg\\04 rw - cgroup2 cgroup2 rw\n"
       "31 1 0:27 / /cg\\400 rw - cgroup2 cgroup2 rw\n"
       "32 1 0:28 / /cg\\000 rw - cgroup2 cgroup2 rw\n"},
      {"system/cg\\04/memory.max", "4096\n"},
      {"system/cg\\04/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"NulInsideACgroupPath",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/a\0b\n"s},
      {"system/proc/self/mountinfo", kV2Mount},
      {"system/sys/fs/cgroup/a/memory.max", "4096\n"},
      {"system/sys/fs/cgroup/a/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"NulInsideANumberFile",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo", kV2Mount},
      {"system/sys/fs/cgroup/memory.max", "4096\0\n"s},
      {"system/sys/fs/cgroup/memory.current", "0\n"}},
     "v2 /sys/fs/cgroup\n",
     kMemAvailable},
    {"NulInsideTheMemAvailableLine",
     {{"system/proc/meminfo", "MemAvailable: 4096\0garbage kB\n"s}},
     "",
     ""},
    {"DoubledSlashesListEachDirectoryOnce",
     {kMeminfo,
      {"system/proc/self/cgroup", "0:://a//b/\n"},
      {"system/proc/self/mountinfo", kV2Mount},
      {"system/sys/fs/cgroup/a/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/a/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a/b\nv2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup/a\n"},
    {"TheSameMountTwiceListsEachDirectoryOnce",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/a\n"},
      {"system/proc/self/mountinfo", kV2Mount + kV2Mount},
      {"system/sys/fs/cgroup/a/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/a/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup/a\n"},
    {"ACgroupBesideTheMountRootIsNotBelowIt",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/a/bc\n"},
      {"system/proc/self/mountinfo", "30 1 0:26 /a/b /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"system/sys/fs/cgroup/memory.max", "4096\n"},
      {"system/sys/fs/cgroup/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"AMalformedLineChangesNothingElse",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/a\n0::a/../b\n4:memory\n"},
      {"system/proc/self/mountinfo",
       "30 1 0:26 / /sys/fs/cgroup rw - cgroup2\n" + kV2Mount + "garbage\n- - - -\n"},
      {"system/sys/fs/cgroup/a/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/a/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup/a\n"},
    // The kernel writes an empty mount source as an empty field: two
    // spaces in a row after the file system type.
    {"EmptyMountSourceV2",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo", "30 1 0:26 / /sys/fs/cgroup rw - cgroup2  rw\n"},
      {"system/sys/fs/cgroup/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup\n"},
    {"EmptyMountSourceV1",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/\n"},
      {"system/proc/self/mountinfo",
       "36 32 0:33 / /sys/fs/cgroup/memory rw,relatime shared:5 - cgroup  rw,memory\n"},
      {"system/sys/fs/cgroup/memory/memory.limit_in_bytes", "8192\n"},
      {"system/sys/fs/cgroup/memory/memory.usage_in_bytes", "1024\n"}},
     "v1 /sys/fs/cgroup/memory\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "7168 the cgroup memory limit of {system}/sys/fs/cgroup/memory\n"},
    {"BlanksTheKernelDoesNotWriteInMountinfo",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo",
       "30 1 0:26 / /sys/fs/cgroup rw -  cgroup2 cgroup2 rw\n"
       "31 1 0:26  / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
       "34 1 0:26 / /sys/fs/cgroup  rw - cgroup2 cgroup2 rw\n"
       "32 1 0:26 / /sys/fs/cgroup\trw - cgroup2 cgroup2 rw\n"
       "33 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw \n"},
      {"system/sys/fs/cgroup/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/memory.current", "4096\n"}},
     "",
     kMemAvailable},
    // Page cache the kernel reclaims before it kills anything: 20 GiB
    // limit, 12 GiB used of which 8 GiB inactive file cache.
    {"InactiveFileCacheIsRoomV2",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo", kV2Mount},
      {"system/sys/fs/cgroup/memory.max", "21474836480\n"},
      {"system/sys/fs/cgroup/memory.current", "12884901888\n"},
      {"system/sys/fs/cgroup/memory.stat",
       "anon 4294967296\nfile 8589934592\nactive_file 0\ninactive_file 8589934592\n"}},
     "v2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "17179869184 the cgroup memory limit of {system}/sys/fs/cgroup\n"},
    {"TotalInactiveFileCacheIsRoomV1",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/\n"},
      {"system/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"system/c/memory.limit_in_bytes", "21474836480\n"},
      {"system/c/memory.usage_in_bytes", "12884901888\n"},
      {"system/c/memory.stat",
       "cache 8589934592\ninactive_file 4096\ntotal_inactive_file 8589934592\n"}},
     "v1 /c\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "17179869184 the cgroup memory limit of {system}/c\n"},
    {"InactiveFileAboveUsageLeavesTheWholeLimit",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo", kV2Mount},
      {"system/sys/fs/cgroup/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/memory.current", "4096\n"},
      {"system/sys/fs/cgroup/memory.stat", "inactive_file 12288\n"}},
     "v2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "8192 the cgroup memory limit of {system}/sys/fs/cgroup\n"},
    // Without a good inactive_file line the usage counts whole: another
    // version's key, a longer key, a garbled number, a directory.
    {"AMemoryStatWithoutAGoodLineChangesNothing",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/a/b/c/d\n"},
      {"system/proc/self/mountinfo", kV2Mount},
      {"system/sys/fs/cgroup/a/b/c/d/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/a/b/c/d/memory.current", "4096\n"},
      {"system/sys/fs/cgroup/a/b/c/d/memory.stat", "total_inactive_file 4096\n"},
      {"system/sys/fs/cgroup/a/b/c/memory.max", "8193\n"},
      {"system/sys/fs/cgroup/a/b/c/memory.current", "4096\n"},
      {"system/sys/fs/cgroup/a/b/c/memory.stat", "inactive_filex 4096\n"},
      {"system/sys/fs/cgroup/a/b/memory.max", "8194\n"},
      {"system/sys/fs/cgroup/a/b/memory.current", "4096\n"},
      {"system/sys/fs/cgroup/a/b/memory.stat", "inactive_file 4k\ninactive_file 4096\n"},
      {"system/sys/fs/cgroup/a/memory.max", "8195\n"},
      {"system/sys/fs/cgroup/a/memory.current", "4096\n"},
      {"system/sys/fs/cgroup/a/memory.stat/x", "inactive_file 4096\n"}},
     "v2 /sys/fs/cgroup/a/b/c/d\nv2 /sys/fs/cgroup/a/b/c\nv2 /sys/fs/cgroup/a/b\n"
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup/a/b/c/d\n"
     "4097 the cgroup memory limit of {system}/sys/fs/cgroup/a/b/c\n"
     "4098 the cgroup memory limit of {system}/sys/fs/cgroup/a/b\n"
     "4099 the cgroup memory limit of {system}/sys/fs/cgroup/a\n"},
    // Above memory.high the kernel throttles: a limit like memory.max, the
    // smaller counting, named by its file.
    {"MemoryHighBelowMaxCounts",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/a\n"},
      {"system/proc/self/mountinfo", kV2Mount},
      {"system/sys/fs/cgroup/a/memory.max", "17179869184\n"},
      {"system/sys/fs/cgroup/a/memory.high", "8589934592\n"},
      {"system/sys/fs/cgroup/a/memory.current", "1073741824\n"},
      {"system/sys/fs/cgroup/memory.max", "max\n"},
      {"system/sys/fs/cgroup/memory.high", "8192\n"},
      {"system/sys/fs/cgroup/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "7516192768 the cgroup memory.high of {system}/sys/fs/cgroup/a\n"
     "4096 the cgroup memory.high of {system}/sys/fs/cgroup\n"},
    {"MemoryMaxBelowHighCounts",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/a\n"},
      {"system/proc/self/mountinfo", kV2Mount},
      {"system/sys/fs/cgroup/a/memory.max", "8589934592\n"},
      {"system/sys/fs/cgroup/a/memory.high", "17179869184\n"},
      {"system/sys/fs/cgroup/a/memory.current", "1073741824\n"},
      {"system/sys/fs/cgroup/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/memory.high", "8192\n"},
      {"system/sys/fs/cgroup/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "7516192768 the cgroup memory limit of {system}/sys/fs/cgroup/a\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup\n"},
    // A container's v1 mount rooted at its own cgroup hides the parents;
    // hierarchical_memory_limit is the least limit of the whole chain.
    {"HierarchicalLimitOfHiddenAncestorsV1",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/docker/abc\n"},
      {"system/proc/self/mountinfo",
       "36 32 0:33 /docker/abc /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n"},
      {"system/sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"},
      {"system/sys/fs/cgroup/memory/memory.usage_in_bytes", "1073741824\n"},
      {"system/sys/fs/cgroup/memory/memory.stat",
       "cache 0\nhierarchical_memory_limit 4294967296\ntotal_inactive_file 0\n"}},
     "v1 /sys/fs/cgroup/memory\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "3221225472 the cgroup hierarchical_memory_limit of {system}/sys/fs/cgroup/memory\n"},
    {"OwnLimitBelowTheHierarchicalOneCountsV1",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/docker/abc\n"},
      {"system/proc/self/mountinfo",
       "36 32 0:33 /docker/abc /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n"},
      {"system/sys/fs/cgroup/memory/memory.limit_in_bytes", "2147483648\n"},
      {"system/sys/fs/cgroup/memory/memory.usage_in_bytes", "1073741824\n"},
      {"system/sys/fs/cgroup/memory/memory.stat",
       "hierarchical_memory_limit 4294967296\ntotal_inactive_file 536870912\n"}},
     "v1 /sys/fs/cgroup/memory\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "1610612736 the cgroup memory limit of {system}/sys/fs/cgroup/memory\n"},
    {"HugeHierarchicalLimitIsNoLimitV1",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/\n"},
      {"system/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"system/c/memory.limit_in_bytes", "9223372036854771712\n"},
      {"system/c/memory.usage_in_bytes", "4096\n"},
      {"system/c/memory.stat", "hierarchical_memory_limit 9223372036854771712\n"}},
     "v1 /c\n",
     kMemAvailable},
    // A v1 memory hierarchy mounted over a cgroup2 one: the v1 files are
    // what the path shows, and the cgroup2 mount under it is hidden.
    {"AV1MountOverAV2MountHidesIt",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/\n0::/\n"},
      {"system/proc/self/mountinfo",
       kV2Mount + "40 30 0:33 / /sys/fs/cgroup rw - cgroup cgroup rw,memory\n"},
      {"system/sys/fs/cgroup/memory.limit_in_bytes", "8192\n"},
      {"system/sys/fs/cgroup/memory.usage_in_bytes", "1024\n"}},
     "v1 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "7168 the cgroup memory limit of {system}/sys/fs/cgroup\n"},
    // Limits are set near the mount (a container runtime's, a delegating
    // parent's), however deep the process sits below them.
    {"ALimitNearTheMountOfA300LevelPath",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::" + repeated("/a", 300) + "\n"},
      {"system/proc/self/mountinfo", kV2Mount},
      {"system/sys/fs/cgroup/a/memory.max", "1073741824\n"},
      {"system/sys/fs/cgroup/a/memory.current", "0\n"}},
     asListed(2, upTo("/sys/fs/cgroup" + repeated("/a", 300), "/sys/fs/cgroup")),
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "1073741824 the cgroup memory limit of {system}/sys/fs/cgroup/a\n"},
    // A delegated namespace may stack hundreds of mounts: the last one on
    // the point shows the chain, and mounts rooted deeper show less of it.
    {"ALimitNearTheMountOfA4KiBPathUnder300StackedMounts",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::" + kDeep + "\n"},
      {"system/proc/self/mountinfo",
       v2MountLines(300, "/", "/sys/fs/cgroup") + distinctMountPoints(100, "/a")},
      {"system/sys/fs/cgroup/a/memory.max", "1073741824\n"},
      {"system/sys/fs/cgroup/a/memory.current", "0\n"},
      {"system/m0/memory.max", "2147483648\n"},
      {"system/m0/memory.current", "0\n"}},
     asListed(2, upTo("/sys/fs/cgroup" + kDeep, "/sys/fs/cgroup")),
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "1073741824 the cgroup memory limit of {system}/sys/fs/cgroup/a\n"},
    // A large host's mountinfo above the size of any other kernel file is
    // still read whole: the cgroup2 mount after 4 MiB of others counts.
    {"AMountinfoOver4MiBIsReadWhole",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo", otherMountLines(32000) + kV2Mount},
      {"system/sys/fs/cgroup/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup\n"},
    // An overlay of many long lower directories at /mnt/big, whose line is
    // over kMaxKernelLineBytes, and a tmpfs on it: the cgroup2 hierarchy on
    // the base mount's /sys is what /sys/fs/cgroup holds, and both limits
    // on the way to the process's cgroup bind.
    {"ALineOverTheBoundCostsNoLimit",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/a\n"},
      {"system/proc/self/mountinfo",
       "21 1 8:1 / / rw - ext4 /dev/vda rw\n"
       "22 21 0:20 / /sys rw - sysfs sysfs rw\n"
       "30 22 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n" +
           overlongMountLine(40, 21, "/mnt/big") + "41 40 0:51 / /mnt/big/x rw - tmpfs tmpfs rw\n"},
      {"system/sys/fs/cgroup/memory.max", "16384\n"},
      {"system/sys/fs/cgroup/memory.current", "4096\n"},
      {"system/sys/fs/cgroup/a/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/a/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup/a\n"
     "12288 the cgroup memory limit of {system}/sys/fs/cgroup\n"},
    // Read while mounts change, the listing holds a line whose parent went
    // meanwhile: it costs the base mount's cgroup2 hierarchy nothing.
    {"AStrayLineCostsNoLimit",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/a\n"},
      {"system/proc/self/mountinfo",
       "21 1 8:1 / / rw - ext4 /dev/vda rw\n"
       "95 7 0:50 / /mnt/x rw - tmpfs tmpfs rw\n"
       "22 21 0:20 / /sys rw - sysfs sysfs rw\n"
       "30 22 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"system/sys/fs/cgroup/a/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/a/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup/a\n"},
    // cgroup v1 before 5.11 without systemd: /a has use_hierarchy 0, so
    // its limit does not charge /a/b, where the process is, and the kernel
    // says so in /a/b's hierarchical_memory_limit.
    {"UseHierarchy0LeavesTheParentsLimitOutV1",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/a/b\n"},
      {"system/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"system/c/a/memory.limit_in_bytes", "4294967296\n"},
      {"system/c/a/memory.usage_in_bytes", "3758096384\n"},
      {"system/c/a/memory.use_hierarchy", "0\n"},
      {"system/c/a/b/memory.limit_in_bytes", "9223372036854771712\n"},
      {"system/c/a/b/memory.usage_in_bytes", "1073741824\n"},
      {"system/c/a/b/memory.use_hierarchy", "0\n"},
      {"system/c/a/b/memory.stat", "hierarchical_memory_limit 9223372036854771712\n"}},
     "v1 /c/a/b\nv1 /c/a\nv1 /c\n",
     kMemAvailable},
    // The same tree with use_hierarchy 1, unreadable or garbled: /a charges
    // /a/b, so its limit counts.
    {"UseHierarchy1KeepsTheParentsLimitV1",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/a/b\n"},
      {"system/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"system/c/memory.limit_in_bytes", "8589934592\n"},
      {"system/c/memory.usage_in_bytes", "4294967296\n"},
      {"system/c/memory.use_hierarchy", "x\n"},
      {"system/c/a/memory.limit_in_bytes", "4294967296\n"},
      {"system/c/a/memory.usage_in_bytes", "3758096384\n"},
      {"system/c/a/memory.use_hierarchy", "1\n"},
      {"system/c/a/b/memory.limit_in_bytes", "9223372036854771712\n"},
      {"system/c/a/b/memory.usage_in_bytes", "1073741824\n"}},
     "v1 /c/a/b\nv1 /c/a\nv1 /c\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "536870912 the cgroup memory limit of {system}/c/a\n"
     "4294967296 the cgroup memory limit of {system}/c\n"},
    // The top cgroup's use_hierarchy 0 leaves its limit out, not /a's,
    // which charges /a/b; /a/b's own limit counts whatever its own flag.
    {"UseHierarchy0HighUpLeavesOnlyWhatIsAboveItOutV1",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/a/b\n"},
      {"system/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"system/c/memory.limit_in_bytes", "8192\n"},
      {"system/c/memory.usage_in_bytes", "0\n"},
      {"system/c/memory.use_hierarchy", "0\n"},
      {"system/c/a/memory.limit_in_bytes", "4294967296\n"},
      {"system/c/a/memory.usage_in_bytes", "3758096384\n"},
      {"system/c/a/memory.use_hierarchy", "1\n"},
      {"system/c/a/b/memory.limit_in_bytes", "2147483648\n"},
      {"system/c/a/b/memory.usage_in_bytes", "1073741824\n"},
      {"system/c/a/b/memory.use_hierarchy", "0\n"}},
     "v1 /c/a/b\nv1 /c/a\nv1 /c\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "1073741824 the cgroup memory limit of {system}/c/a/b\n"
     "536870912 the cgroup memory limit of {system}/c/a\n"},
    // cgroup v2 is always hierarchical: a stray v1 file changes nothing.
    {"UseHierarchyIsNoV2File",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/a\n"},
      {"system/proc/self/mountinfo", kV2Mount},
      {"system/sys/fs/cgroup/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/memory.current", "4096\n"},
      {"system/sys/fs/cgroup/memory.use_hierarchy", "0\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup\n"},
    // Mount 3 is stacked on mount 2 and roots two levels above the cgroup
    // namespace: the files under /sys/fs/cgroup are another cgroup's, and
    // no mount shows the process's.
    {"AMountFromOutsideTheNamespaceStackedOnTheCgroupMount",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/system.slice\n"},
      {"system/proc/self/mountinfo",
       "1 0 0:50 / / rw - overlay overlay rw\n"
       "2 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup rw\n"
       "3 2 0:26 /../.. /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"system/sys/fs/cgroup/system.slice/memory.max", "4294967296\n"},
      {"system/sys/fs/cgroup/system.slice/memory.current", "1073741824\n"}},
     "",
     kMemAvailable},
    // A tmpfs mounted on the process's base at "/" is never entered by a
    // walk from that base: the cgroup2 mount that shows a hierarchy above
    // the namespace is what /sys/fs/cgroup holds, not the one on the tmpfs.
    {"AMountStackedOnTheBaseIsNotEntered",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/system.slice\n"},
      {"system/proc/self/mountinfo",
       "1 0 0:50 / / rw - overlay overlay rw\n"
       "2 1 0:26 /../.. /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
       "3 1 0:51 / / rw - tmpfs tmpfs rw\n"
       "4 3 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"system/sys/fs/cgroup/system.slice/memory.max", "4294967296\n"},
      {"system/sys/fs/cgroup/system.slice/memory.current", "1073741824\n"}},
     "",
     kMemAvailable},
    // The tmpfs on the cgroup mount at /sys/fs/cgroup/a hides the cgroup's
    // directory: its files are the tmpfs's.
    {"AMountBelowTheCgroupMountOnTheWalkedPath",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/a\n"},
      {"system/proc/self/mountinfo",
       "30 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
       "31 30 0:60 / /sys/fs/cgroup/a rw - tmpfs tmpfs rw\n"},
      {"system/sys/fs/cgroup/a/memory.max", "4096\n"},
      {"system/sys/fs/cgroup/a/memory.current", "0\n"}},
     "v2 /sys/fs/cgroup\n",
     kMemAvailable},
    // The tmpfs's parent is the cgroup2 mount, so it is on top, though
    // listed first (a moved mount keeps its place in the list).
    {"AMountStackedByParentIdListedBeforeTheCgroupMount",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo",
       "40 30 0:60 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n"
       "30 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"system/sys/fs/cgroup/memory.max", "4096\n"},
      {"system/sys/fs/cgroup/memory.current", "0\n"}},
     "",
     kMemAvailable},
    // A container's own cgroup bound onto itself on a read-only hierarchy:
    // its own limit, below the bind, is read through the bind.
    {"ASelfBoundCgroupsOwnLimitV1",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/lxc/c1\n"},
      {"system/proc/self/mountinfo",
       "60 21 0:36 / /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n"
       "72 60 0:36 /lxc/c1 /sys/fs/cgroup/memory/lxc/c1 rw - cgroup cgroup rw,memory\n"},
      {"system/sys/fs/cgroup/memory/lxc/c1/memory.limit_in_bytes", "10737418240\n"},
      {"system/sys/fs/cgroup/memory/lxc/c1/memory.usage_in_bytes", "1073741824\n"}},
     "v1 /sys/fs/cgroup/memory/lxc/c1\nv1 /sys/fs/cgroup/memory/lxc\nv1 /sys/fs/cgroup/memory\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "9663676416 the cgroup memory limit of {system}/sys/fs/cgroup/memory/lxc/c1\n"},
    {"ASelfBoundCgroupsOwnLimitV2",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/c1\n"},
      {"system/proc/self/mountinfo",
       "60 21 0:36 / /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"
       "72 60 0:36 /c1 /sys/fs/cgroup/c1 rw - cgroup2 cgroup2 rw\n"},
      {"system/sys/fs/cgroup/c1/memory.max", "10737418240\n"},
      {"system/sys/fs/cgroup/c1/memory.current", "1073741824\n"}},
     "v2 /sys/fs/cgroup/c1\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "9663676416 the cgroup memory limit of {system}/sys/fs/cgroup/c1\n"},
    // The files of a base in the mount outside the list, and of a base
    // mount, under a mount stacked on the base.
    {"ABaseInTheMountOutsideUnderAMountStackedOnIt",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo",
       "74 72 0:42 / /sys/fs/cgroup rw - cgroup2 none rw\n"
       "75 72 0:46 / / rw - tmpfs S rw\n"},
      {"system/sys/fs/cgroup/memory.max", "8192\n"},
      {"system/sys/fs/cgroup/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/sys/fs/cgroup\n"},
    {"ACgroupBaseMountUnderAMountStackedOnIt",
     {kMeminfo,
      {"system/proc/self/cgroup", "0::/\n"},
      {"system/proc/self/mountinfo",
       "73 72 0:42 / / rw - cgroup2 none rw\n"
       "74 73 0:45 / / rw - tmpfs S rw\n"},
      {"system/memory.max", "8192\n"},
      {"system/memory.current", "4096\n"}},
     "v2 /\n",
     "1048576 MemAvailable in {system}/proc/meminfo\n"
     "4096 the cgroup memory limit of {system}/\n"},
    // A hierarchy id the kernel does not write: the line is none.
    {"AV1LineWithAHierarchyIdNotADecimal",
     {kMeminfo,
      {"system/proc/self/cgroup", "x:memory:/a\n"},
      {"system/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"system/c/a/memory.limit_in_bytes", "4096\n"},
      {"system/c/a/memory.usage_in_bytes", "0\n"}},
     "",
     kMemAvailable},
    // A mount hiding a level of a v1 cgroup path: the level above it is the
    // innermost the descent reads, and its use_hierarchy 0 leaves it and all
    // above out, as it charges nothing of the process below it.
    {"AWalkStoppedShortAppliesUseHierarchyV1",
     {kMeminfo,
      {"system/proc/self/cgroup", "4:memory:/a/b\n"},
      {"system/proc/self/mountinfo",
       "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"
       "37 36 0:60 / /c/a/b rw - tmpfs tmpfs rw\n"},
      {"system/c/memory.limit_in_bytes", "8192\n"},
      {"system/c/memory.usage_in_bytes", "0\n"},
      {"system/c/a/memory.limit_in_bytes", "4096\n"},
      {"system/c/a/memory.usage_in_bytes", "0\n"},
      {"system/c/a/memory.use_hierarchy", "0\n"},
      {"system/c/a/b/memory.limit_in_bytes", "2048\n"},
      {"system/c/a/b/memory.usage_in_bytes", "0\n"}},
     "v1 /c/a\nv1 /c\n",
     kMemAvailable},
};

std::string withSystemDir(std::string text, const std::string& systemDir) {
  const std::string token = "{system}";
  for (std::size_t at; (at = text.find(token)) != std::string::npos;) {
    text.replace(at, token.size(), systemDir);
  }
  return text;
}

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class MalformedTree : public Fixtures, public testing::WithParamInterface<TreeCase> {};

TEST_P(MalformedTree, GivesOnlyWhatTheKernelWouldHaveMeant) {
  for (const auto& [path, text] : GetParam().files) write(path, text);
  const std::string systemDir = scratchPath + "/system";
  EXPECT_EQ(descended(memoryCgroupViews(systemDir + "/proc/self/cgroup",
                                        systemDir + "/proc/self/mountinfo")),
            GetParam().directories);
  EXPECT_EQ(listed(memoryLimitsNow(systemDir)), withSystemDir(GetParam().limits, systemDir));
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedTree, testing::ValuesIn(kTreeCases), byCaseName());

// A FIFO would block a reader that waits for a writer, and a device such
// as /dev/zero never ends: neither is a file the kernel writes limits in.
using UntrustedFiles = Fixtures;

TEST_F(UntrustedFiles, NeverWaitOnAFifoNorReadADevice) {
  write("system/proc/self/cgroup", "0::/\n");
  write("system/proc/self/mountinfo", kV2Mount);
  write("system/sys/fs/cgroup/memory.current", "0\n");
  ASSERT_EQ(mkfifo((scratchPath + "/system/proc/meminfo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (scratchPath + "/system/sys/fs/cgroup/memory.max").c_str()), 0);
  EXPECT_EQ(listed(memoryLimitsNow(scratchPath + "/system")), "");
}

// The tree's own symlinks lead nowhere: a cgroup directory, a level below
// it or a limit file that is a symlink to the system directory's sibling
// gives nothing.
TEST_F(UntrustedFiles, NeverFollowASymlinkOutOfTheSystemDirectory) {
  write("system/proc/meminfo", "MemAvailable: 1024 kB\n");
  write("system/proc/self/cgroup", "0::/a\n4:memory:/\n");
  write("system/proc/self/mountinfo", kV2Mount + "36 32 0:33 / /v1 rw - cgroup cgroup rw,memory\n");
  for (const char* directory : {"outside/", "outside/a/"}) {
    write(std::string(directory) + "memory.max", "4096\n");
    write(std::string(directory) + "memory.current", "0\n");
  }
  write("outside/memory.limit_in_bytes", "4096\n");
  write("outside/memory.usage_in_bytes", "0\n");
  write("system/sys/fs/.keep", "");
  ASSERT_EQ(symlink("../../../outside", (scratchPath + "/system/sys/fs/cgroup").c_str()), 0);
  write("system/v1/memory.usage_in_bytes", "0\n");
  ASSERT_EQ(symlink((scratchPath + "/outside/memory.limit_in_bytes").c_str(),
                    (scratchPath + "/system/v1/memory.limit_in_bytes").c_str()),
            0);
  const std::string memAvailable =
      "1048576 MemAvailable in " + scratchPath + "/system/proc/meminfo\n";
  EXPECT_EQ(listed(memoryLimitsNow(scratchPath + "/system")), memAvailable);
  // The mount point a real directory, the level below it a symlink.
  std::remove((scratchPath + "/system/sys/fs/cgroup").c_str());
  write("system/sys/fs/cgroup/memory.current", "0\n");
  ASSERT_EQ(symlink("../../../../outside/a", (scratchPath + "/system/sys/fs/cgroup/a").c_str()), 0);
  EXPECT_EQ(listed(memoryLimitsNow(scratchPath + "/system")), memAvailable);
}

// The kernel's deepest cgroup path, 2047 levels in 4 KiB, every level a
// directory, under 300 stacked mounts: the descent reaches the innermost
// (whose path joined below the system directory is past PATH_MAX) at
// once.
TEST_F(UntrustedFiles, DescendA4KiBPathUnder300StackedMounts) {
  write("system/proc/self/cgroup", "0::" + kDeep + "\n");
  write("system/proc/self/mountinfo", v2MountLines(300, "/", "/sys/fs/cgroup"));
  write("system/sys/fs/cgroup/.keep", "");
  int level = open((scratchPath + "/system/sys/fs/cgroup").c_str(), O_RDONLY | O_DIRECTORY);
  for (std::size_t i = 0; i < kMaxCgroupPathBytes / 2 && level >= 0; ++i) {
    mkdirat(level, "a", 0755);
    const int next = openat(level, "a", O_RDONLY | O_DIRECTORY);
    close(level);
    level = next;
  }
  ASSERT_GE(level, 0) << "cannot make the levels";
  for (const auto& [file, text] :
       {std::pair{"memory.max", "8192\n"}, {"memory.current", "4096\n"}}) {
    const int fd = openat(level, file, O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(fd, text, 5), 5);
    close(fd);
  }
  close(level);
  EXPECT_EQ(
      listed(memoryLimitsNow(scratchPath + "/system")),
      "4096 the cgroup memory limit of " + scratchPath + "/system/sys/fs/cgroup" + kDeep + "\n");
}

// Mount points no kernel writes, 64 KiB each, and a 4 KiB path: what is
// read and held stays the size of the files, whatever is joined.
TEST_F(UntrustedFiles, HugeMountPointsCostOnlyTheirLength) {
  const std::string point = repeated("/m", 32768);
  write("system/proc/self/cgroup", "0::" + kDeep + "\n");
  write("system/proc/self/mountinfo",
        v2MountLines(1, "/", point + "x") + "101 1 0:26 / " + point + " rw - cgroup2 cgroup2 rw\n");
  struct rusage before {};
  getrusage(RUSAGE_SELF, &before);
  EXPECT_EQ(listed(memoryLimitsNow(scratchPath + "/system")), "");
  struct rusage after {};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
}

TEST_F(UntrustedFiles, AFileLargerThanTheKernelWritesIsNoFile) {
  const std::string padding(kMaxKernelFileBytes, '\n');
  EXPECT_EQ(readMemAvailable(write("big", "MemAvailable: 1 kB\n" + padding)), std::nullopt);
  EXPECT_EQ(readMemAvailable(write("fits", "MemAvailable: 1 kB\n" + padding.substr(20))),
            std::optional<std::uint64_t>(1024));
}

TEST(MemoryLimitsNowOnThisSystem, BeginsWithMemAvailable) {
  if (!readMemAvailable("/proc/meminfo")) {
    GTEST_SKIP() << "no MemAvailable line in /proc/meminfo here, so nothing to begin with";
  }
  const std::vector<memoryRoom> limits = memoryLimitsNow();
  ASSERT_FALSE(limits.empty());
  EXPECT_EQ(limits[0].name, "MemAvailable in /proc/meminfo");
  EXPECT_GT(limits[0].room, 0u);
}

}  // namespace
