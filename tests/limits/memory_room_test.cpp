#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "fixture_files.h"
#include "limits/cgroupRoom.h"
#include "limits/cgroupViews.h"
#include "limits/kernelFile.h"
#include "limits/machineLimits.h"
#include "posix_files.h"

namespace {

using namespace spans;

// A scratch directory of fixture files, removed afterwards.
class Fixtures : public testing::Test {
 protected:
  void SetUp() override {
    scratch.emplace("spans-room");
    ASSERT_FALSE(scratch->path.empty()) << "no scratch directory in /tmp";
    root = scratch->path;
  }
  void TearDown() override { scratch.reset(); }

  std::string write(const std::string& relative, const std::string& text) {
    return writeBelow(root, relative, text);
  }
  std::optional<scratchDirectory> scratch;
  std::string root;  // scratch's path
};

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
  EXPECT_EQ(readMemAvailable(root + "/absent"), std::nullopt);
  EXPECT_EQ(readMemAvailable(write("old", "MemTotal: 1000 kB\nMemFree: 500 kB\n")), std::nullopt);
  EXPECT_EQ(readMemAvailable(write("words", "MemAvailable: lots kB\n")), std::nullopt);
  EXPECT_EQ(readMemAvailable(write("unit", "MemAvailable: 1000 MB\n")), std::nullopt);
  EXPECT_EQ(readMemAvailable(write("huge", "MemAvailable: 99999999999999999999 kB\n")),
            std::nullopt);
}

struct CgroupCase {
  const char* name;
  const char* limit;  // nullptr: no such file
  const char* usage;
  std::optional<std::uint64_t> room;
};

std::optional<std::uint64_t> roomOf(const std::optional<memoryLimit>& limit) {
  return limit ? std::optional<std::uint64_t>(limit->room) : std::nullopt;
}

// A failing case is named, not dumped as bytes.
void PrintTo(const CgroupCase& c, std::ostream* os) { *os << c.name; }

class CgroupRoom : public Fixtures, public testing::WithParamInterface<CgroupCase> {};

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
  if (c.limit != nullptr) write("v2/memory.max", c.limit);
  if (c.usage != nullptr) write("v2/memory.current", c.usage);
  EXPECT_EQ(roomOf(cgroupRoom(kernelDirectory(root + "/v2"), 2, "v2")), c.room);
}

TEST_P(CgroupRoom, Version1) {
  const CgroupCase& c = GetParam();
  if (c.limit != nullptr) write("v1/memory.limit_in_bytes", c.limit);
  if (c.usage != nullptr) write("v1/memory.usage_in_bytes", c.usage);
  EXPECT_EQ(roomOf(cgroupRoom(kernelDirectory(root + "/v1"), 1, "v1")), c.room);
}

INSTANTIATE_TEST_SUITE_P(Cases, CgroupRoom, testing::ValuesIn(kCgroupCases), byCaseName());

using NoLimit = Fixtures;

// Just below the threshold is a limit, at it none.
TEST_F(NoLimit, StartsAtTheThreshold) {
  write("c/memory.current", "0\n");
  write("c/memory.max", std::to_string(kNoLimitBytes - 1) + "\n");
  EXPECT_EQ(roomOf(cgroupRoom(kernelDirectory(root + "/c"), 2, "c")), kNoLimitBytes - 1);
  write("c/memory.max", std::to_string(kNoLimitBytes) + "\n");
  EXPECT_EQ(roomOf(cgroupRoom(kernelDirectory(root + "/c"), 2, "c")), std::nullopt);
}

using MemoryCgroupViews = Fixtures;

// The directories each view walks, innermost first, "v<version> <path>"
// per line: the process's cgroup, or the deepest level no mount hides, up
// to the mount point.
std::string walked(const std::vector<cgroupView>& views) {
  std::string text;
  for (const cgroupView& view : views) {
    std::string path;
    for (const std::string& c : view.mountPoint) path += "/" + c;
    std::vector<std::string> directories{path.empty() ? "/" : path};
    for (std::size_t i = 0; i < view.walkDepth; ++i)
      directories.push_back(path += "/" + view.below[i]);
    for (auto d = directories.rbegin(); d != directories.rend(); ++d) {
      text += "v" + std::to_string(view.version) + " " + *d + "\n";
    }
  }
  return text;
}

TEST_F(MemoryCgroupViews, FollowsV2FromTheProcessUpToTheMount) {
  const std::string cgroup = write("cgroup", "0::/user.slice/session-3.scope\n");
  const std::string mounts =
      write("mountinfo",
            "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
            "23 1 0:22 / /sys rw,nosuid - sysfs sysfs rw\n"
            "30 23 0:26 / /sys/fs/cgroup rw,nosuid shared:9 - cgroup2 cgroup2 rw,nsdelegate\n");
  EXPECT_EQ(walked(memoryCgroupViews(cgroup, mounts)),
            "v2 /sys/fs/cgroup/user.slice/session-3.scope\n"
            "v2 /sys/fs/cgroup/user.slice\n"
            "v2 /sys/fs/cgroup\n");
}

TEST_F(MemoryCgroupViews, FindsV1MemoryControllerAmongOthers) {
  const std::string cgroup = write("cgroup",
                                   "5:devices:/\n"
                                   "4:cpu,memory:/jobs/42\n"
                                   "0::/\n");
  const std::string mounts =
      write("mountinfo",
            "33 32 0:30 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
            "36 32 0:33 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,cpu,memory\n"
            "37 32 0:34 / /sys/fs/cgroup/devices rw,relatime - cgroup cgroup rw,devices\n");
  EXPECT_EQ(walked(memoryCgroupViews(cgroup, mounts)),
            "v1 /sys/fs/cgroup/memory/jobs/42\n"
            "v1 /sys/fs/cgroup/memory/jobs\n"
            "v1 /sys/fs/cgroup/memory\n");
}

TEST_F(MemoryCgroupViews, AMountRootedInsideTheHierarchyIsCutOff) {
  // In a container the mount shows only the container's own subtree.
  const std::string cgroup = write("cgroup", "0::/pods/p1/c7\n");
  const std::string mounts =
      write("mountinfo", "40 30 0:26 /pods/p1 /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n");
  EXPECT_EQ(walked(memoryCgroupViews(cgroup, mounts)),
            "v2 /sys/fs/cgroup/c7\n"
            "v2 /sys/fs/cgroup\n");
}

TEST_F(MemoryCgroupViews, NothingWithoutFilesOrMemoryController) {
  EXPECT_TRUE(memoryCgroupViews(root + "/absent", root + "/absent").empty());
  const std::string cgroup = write("cgroup", "3:cpuset:/a\ngarbage\n");
  const std::string mounts =
      write("mountinfo", "35 32 0:32 / /sys/fs/cgroup/cpuset rw - cgroup cgroup rw,cpuset\nx\n");
  EXPECT_TRUE(memoryCgroupViews(cgroup, mounts).empty());
}

// A whole system's files under one root: meminfo, a process in a v2
// cgroup two levels deep and in a v1 memory cgroup, both hierarchies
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

std::string listed(const std::vector<memoryLimit>& limits) {
  std::string text;
  for (const memoryLimit& limit : limits) {
    text += std::to_string(limit.room) + " " + limit.source + "\n";
  }
  return text;
}

TEST_F(MemoryLimitsNow, ReadsEachVersionWithItsOwnReaderBelowTheRoot) {
  EXPECT_EQ(listed(memoryLimitsNow(root)),
            "21474836480 MemAvailable in " + root + "/proc/meminfo\n" +
                "3221225472 the cgroup memory limit of " + root + "/sys/fs/cgroup/memory/jobs/7\n" +
                "15032385536 the cgroup memory limit of " + root + "/sys/fs/cgroup/unified/work\n");
}

TEST_F(MemoryLimitsNow, AMissingFileLeavesOnlyItsOwnLimitOut) {
  std::remove((root + "/proc/meminfo").c_str());
  std::remove((root + "/sys/fs/cgroup/memory/jobs/7/memory.usage_in_bytes").c_str());
  EXPECT_EQ(listed(memoryLimitsNow(root)),
            "15032385536 the cgroup memory limit of " + root + "/sys/fs/cgroup/unified/work\n");
  std::remove((root + "/proc/self/mountinfo").c_str());
  EXPECT_EQ(listed(memoryLimitsNow(root)), "");
}

// Deep paths under many mounts: a delegated cgroup namespace may nest two
// thousand levels (a 4 KiB path) and stack hundreds of mounts.
std::string repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// `count` cgroup2 mounts at one point, ids from 100, each stacked on the
// one before, the first on mount 1.
std::string v2MountLines(std::size_t count, const std::string& root, const std::string& point) {
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    lines += std::to_string(100 + i) + " " + std::to_string(i == 0 ? 1 : 99 + i) + " 0:26 " + root +
             " " + point + " rw shared:9 - cgroup2 cgroup2 rw\n";
  }
  return lines;
}

// The prefixes of `path` that end a component, innermost first, down to
// `top` (which must be one).
std::vector<std::string> upTo(const std::string& path, const std::string& top) {
  std::vector<std::string> out;
  for (std::string p = path; p.size() > top.size(); p.erase(p.rfind('/'))) out.push_back(p);
  out.push_back(top);
  return out;
}

// The deepest chain of one-letter directories a cgroup path the kernel
// writes can name.
const std::string kDeep = repeated("/a", spans::kMaxCgroupPathBytes / 2);

// cgroup2 mounts on mount 1 at /m0, /m1 and on, ids from 500.
std::string distinctMountPoints(std::size_t count, const std::string& root = "/") {
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    lines += std::to_string(500 + i) + " 1 0:26 " + root + " /m" + std::to_string(i) +
             " rw - cgroup2 cgroup2 rw\n";
  }
  return lines;
}

// The directories walked as walked() writes them, all of one version.
std::string asListed(int version, const std::vector<std::string>& directories) {
  std::string text;
  for (const std::string& d : directories) text += "v" + std::to_string(version) + " " + d + "\n";
  return text;
}

// Mounts of other file systems, at points beside the cgroup mounts: a
// large host's mountinfo, 32000 of them more than 4 MiB.
std::string otherMountLines(std::size_t count) {
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    lines += std::to_string(1000 + i) + " 1 0:50 / /run/user/1000/t" + std::to_string(i) +
             " rw,nosuid,nodev,noexec,relatime shared:99 - tmpfs tmpfs"
             " rw,size=1638400k,nr_inodes=409600,mode=700,uid=1000,gid=1000\n";
  }
  return lines;
}

// What a hostile or merely unusual environment can put in these files, one
// row per way a reader once went wrong. Files are written below a scratch
// directory; the reader's root is its "root" folder, so "outside/..." is a
// sibling of the root that no limit may come from. "{root}" in the
// expectations stands for the root.
struct TreeCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string directories;  // walked(memoryCgroupViews), "v<version> <path>" per line
  std::string limits;       // memoryLimitsNow, "<bytes> <source>" per line
};

using namespace std::string_literals;

const std::pair<std::string, std::string> kMeminfo{"root/proc/meminfo", "MemAvailable: 1024 kB\n"};
const char* const kMemAvailable = "1048576 MemAvailable in {root}/proc/meminfo\n";
const std::string kV2Mount = "30 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n";

const TreeCase kTreeCases[] = {
    {"RelativeCgroupPathUnderARootMount",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::user.slice\n"},
      {"root/proc/self/mountinfo", kV2Mount},
      {"root/sys/fs/cgroup/memory.max", "4096\n"},
      {"root/sys/fs/cgroup/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"DotDotInTheCgroupPath",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/../../../../outside\n"},
      {"root/proc/self/mountinfo", kV2Mount},
      {"outside/memory.max", "4096\n"},
      {"outside/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"DotDotInTheMountPoint",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo", "30 1 0:26 / /../outside rw - cgroup2 cgroup2 rw\n"},
      {"outside/memory.max", "4096\n"},
      {"outside/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"RelativeMountPoint",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo", "30 1 0:26 / ../outside rw - cgroup2 cgroup2 rw\n"},
      {"root../outside/memory.max", "4096\n"},
      {"root../outside/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"EscapedSpaceInTheMountPoint",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo", "30 1 0:26 / /sys/fs/cgroup\\040v2 rw - cgroup2 cgroup2 rw\n"},
      {"root/sys/fs/cgroup v2/memory.max", "8192\n"},
      {"root/sys/fs/cgroup v2/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup v2\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "4096 the cgroup memory limit of {root}/sys/fs/cgroup v2\n"},
    {"EscapedTabNewlineAndBackslash",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo", "30 1 0:26 / /c\\011g\\012r\\134p rw - cgroup2 cgroup2 rw\n"},
      {"root/c\tg\nr\\p/memory.max", "8192\n"},
      {"root/c\tg\nr\\p/memory.current", "4096\n"}},
     "v2 /c\tg\nr\\p\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "4096 the cgroup memory limit of {root}/c\tg\nr\\p\n"},
    {"EscapedSpaceInAV1MountRoot",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/my jobs/7\n"},
      {"root/proc/self/mountinfo",
       "36 32 0:33 /my\\040jobs /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n"},
      {"root/sys/fs/cgroup/memory/7/memory.limit_in_bytes", "8192\n"},
      {"root/sys/fs/cgroup/memory/7/memory.usage_in_bytes", "1024\n"}},
     "v1 /sys/fs/cgroup/memory/7\nv1 /sys/fs/cgroup/memory\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "7168 the cgroup memory limit of {root}/sys/fs/cgroup/memory/7\n"},
    {"AnEscapeTheKernelDoesNotWrite",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo",
       "30 1 0:26 / /cg\\04 rw - cgroup2 cgroup2 rw\n"
       "31 1 0:27 / /cg\\400 rw - cgroup2 cgroup2 rw\n"
       "32 1 0:28 / /cg\\000 rw - cgroup2 cgroup2 rw\n"},
      {"root/cg\\04/memory.max", "4096\n"},
      {"root/cg\\04/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"NulInsideACgroupPath",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/a\0b\n"s},
      {"root/proc/self/mountinfo", kV2Mount},
      {"root/sys/fs/cgroup/a/memory.max", "4096\n"},
      {"root/sys/fs/cgroup/a/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"NulInsideANumberFile",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo", kV2Mount},
      {"root/sys/fs/cgroup/memory.max", "4096\0\n"s},
      {"root/sys/fs/cgroup/memory.current", "0\n"}},
     "v2 /sys/fs/cgroup\n",
     kMemAvailable},
    {"NulInsideTheMemAvailableLine",
     {{"root/proc/meminfo", "MemAvailable: 4096\0garbage kB\n"s}},
     "",
     ""},
    {"DoubledSlashesListEachDirectoryOnce",
     {kMeminfo,
      {"root/proc/self/cgroup", "0:://a//b/\n"},
      {"root/proc/self/mountinfo", kV2Mount},
      {"root/sys/fs/cgroup/a/memory.max", "8192\n"},
      {"root/sys/fs/cgroup/a/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a/b\nv2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "4096 the cgroup memory limit of {root}/sys/fs/cgroup/a\n"},
    {"TheSameMountTwiceListsEachDirectoryOnce",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/a\n"},
      {"root/proc/self/mountinfo", kV2Mount + kV2Mount},
      {"root/sys/fs/cgroup/a/memory.max", "8192\n"},
      {"root/sys/fs/cgroup/a/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "4096 the cgroup memory limit of {root}/sys/fs/cgroup/a\n"},
    {"ACgroupBesideTheMountRootIsNotBelowIt",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/a/bc\n"},
      {"root/proc/self/mountinfo", "30 1 0:26 /a/b /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"root/sys/fs/cgroup/memory.max", "4096\n"},
      {"root/sys/fs/cgroup/memory.current", "0\n"}},
     "",
     kMemAvailable},
    {"AMalformedLineChangesNothingElse",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/a\n0::a/../b\n4:memory\n"},
      {"root/proc/self/mountinfo",
       "30 1 0:26 / /sys/fs/cgroup rw - cgroup2\n" + kV2Mount + "garbage\n- - - -\n"},
      {"root/sys/fs/cgroup/a/memory.max", "8192\n"},
      {"root/sys/fs/cgroup/a/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "4096 the cgroup memory limit of {root}/sys/fs/cgroup/a\n"},
    // The kernel writes an empty mount source as an empty field: two
    // spaces in a row after the file system type.
    {"EmptyMountSourceV2",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo", "30 1 0:26 / /sys/fs/cgroup rw - cgroup2  rw\n"},
      {"root/sys/fs/cgroup/memory.max", "8192\n"},
      {"root/sys/fs/cgroup/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "4096 the cgroup memory limit of {root}/sys/fs/cgroup\n"},
    {"EmptyMountSourceV1",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/\n"},
      {"root/proc/self/mountinfo",
       "36 32 0:33 / /sys/fs/cgroup/memory rw,relatime shared:5 - cgroup  rw,memory\n"},
      {"root/sys/fs/cgroup/memory/memory.limit_in_bytes", "8192\n"},
      {"root/sys/fs/cgroup/memory/memory.usage_in_bytes", "1024\n"}},
     "v1 /sys/fs/cgroup/memory\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "7168 the cgroup memory limit of {root}/sys/fs/cgroup/memory\n"},
    {"BlanksTheKernelDoesNotWriteInMountinfo",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo",
       "30 1 0:26 / /sys/fs/cgroup rw -  cgroup2 cgroup2 rw\n"
       "31 1 0:26  / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
       "34 1 0:26 / /sys/fs/cgroup  rw - cgroup2 cgroup2 rw\n"
       "32 1 0:26 / /sys/fs/cgroup\trw - cgroup2 cgroup2 rw\n"
       "33 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw \n"},
      {"root/sys/fs/cgroup/memory.max", "8192\n"},
      {"root/sys/fs/cgroup/memory.current", "4096\n"}},
     "",
     kMemAvailable},
    // Page cache the kernel reclaims before it kills anything: 20 GiB
    // limit, 12 GiB used of which 8 GiB inactive file cache.
    {"InactiveFileCacheIsRoomV2",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo", kV2Mount},
      {"root/sys/fs/cgroup/memory.max", "21474836480\n"},
      {"root/sys/fs/cgroup/memory.current", "12884901888\n"},
      {"root/sys/fs/cgroup/memory.stat",
       "anon 4294967296\nfile 8589934592\nactive_file 0\ninactive_file 8589934592\n"}},
     "v2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "17179869184 the cgroup memory limit of {root}/sys/fs/cgroup\n"},
    {"TotalInactiveFileCacheIsRoomV1",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/\n"},
      {"root/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"root/c/memory.limit_in_bytes", "21474836480\n"},
      {"root/c/memory.usage_in_bytes", "12884901888\n"},
      {"root/c/memory.stat",
       "cache 8589934592\ninactive_file 4096\ntotal_inactive_file 8589934592\n"}},
     "v1 /c\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "17179869184 the cgroup memory limit of {root}/c\n"},
    {"InactiveFileAboveUsageLeavesTheWholeLimit",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo", kV2Mount},
      {"root/sys/fs/cgroup/memory.max", "8192\n"},
      {"root/sys/fs/cgroup/memory.current", "4096\n"},
      {"root/sys/fs/cgroup/memory.stat", "inactive_file 12288\n"}},
     "v2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "8192 the cgroup memory limit of {root}/sys/fs/cgroup\n"},
    // Without a good inactive_file line the usage counts whole: another
    // version's key, a longer key, a garbled number, a directory.
    {"AMemoryStatWithoutAGoodLineChangesNothing",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/a/b/c/d\n"},
      {"root/proc/self/mountinfo", kV2Mount},
      {"root/sys/fs/cgroup/a/b/c/d/memory.max", "8192\n"},
      {"root/sys/fs/cgroup/a/b/c/d/memory.current", "4096\n"},
      {"root/sys/fs/cgroup/a/b/c/d/memory.stat", "total_inactive_file 4096\n"},
      {"root/sys/fs/cgroup/a/b/c/memory.max", "8193\n"},
      {"root/sys/fs/cgroup/a/b/c/memory.current", "4096\n"},
      {"root/sys/fs/cgroup/a/b/c/memory.stat", "inactive_filex 4096\n"},
      {"root/sys/fs/cgroup/a/b/memory.max", "8194\n"},
      {"root/sys/fs/cgroup/a/b/memory.current", "4096\n"},
      {"root/sys/fs/cgroup/a/b/memory.stat", "inactive_file 4k\ninactive_file 4096\n"},
      {"root/sys/fs/cgroup/a/memory.max", "8195\n"},
      {"root/sys/fs/cgroup/a/memory.current", "4096\n"},
      {"root/sys/fs/cgroup/a/memory.stat/x", "inactive_file 4096\n"}},
     "v2 /sys/fs/cgroup/a/b/c/d\nv2 /sys/fs/cgroup/a/b/c\nv2 /sys/fs/cgroup/a/b\n"
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "4096 the cgroup memory limit of {root}/sys/fs/cgroup/a/b/c/d\n"
     "4097 the cgroup memory limit of {root}/sys/fs/cgroup/a/b/c\n"
     "4098 the cgroup memory limit of {root}/sys/fs/cgroup/a/b\n"
     "4099 the cgroup memory limit of {root}/sys/fs/cgroup/a\n"},
    // Above memory.high the kernel throttles: a limit like memory.max, the
    // smaller counting, named by its file.
    {"MemoryHighBelowMaxCounts",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/a\n"},
      {"root/proc/self/mountinfo", kV2Mount},
      {"root/sys/fs/cgroup/a/memory.max", "17179869184\n"},
      {"root/sys/fs/cgroup/a/memory.high", "8589934592\n"},
      {"root/sys/fs/cgroup/a/memory.current", "1073741824\n"},
      {"root/sys/fs/cgroup/memory.max", "max\n"},
      {"root/sys/fs/cgroup/memory.high", "8192\n"},
      {"root/sys/fs/cgroup/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "7516192768 the cgroup memory.high of {root}/sys/fs/cgroup/a\n"
     "4096 the cgroup memory.high of {root}/sys/fs/cgroup\n"},
    {"MemoryMaxBelowHighCounts",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/a\n"},
      {"root/proc/self/mountinfo", kV2Mount},
      {"root/sys/fs/cgroup/a/memory.max", "8589934592\n"},
      {"root/sys/fs/cgroup/a/memory.high", "17179869184\n"},
      {"root/sys/fs/cgroup/a/memory.current", "1073741824\n"},
      {"root/sys/fs/cgroup/memory.max", "8192\n"},
      {"root/sys/fs/cgroup/memory.high", "8192\n"},
      {"root/sys/fs/cgroup/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "7516192768 the cgroup memory limit of {root}/sys/fs/cgroup/a\n"
     "4096 the cgroup memory limit of {root}/sys/fs/cgroup\n"},
    // A container's v1 mount rooted at its own cgroup hides the parents;
    // hierarchical_memory_limit is the least limit of the whole chain.
    {"HierarchicalLimitOfHiddenAncestorsV1",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/docker/abc\n"},
      {"root/proc/self/mountinfo",
       "36 32 0:33 /docker/abc /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n"},
      {"root/sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"},
      {"root/sys/fs/cgroup/memory/memory.usage_in_bytes", "1073741824\n"},
      {"root/sys/fs/cgroup/memory/memory.stat",
       "cache 0\nhierarchical_memory_limit 4294967296\ntotal_inactive_file 0\n"}},
     "v1 /sys/fs/cgroup/memory\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "3221225472 the cgroup hierarchical_memory_limit of {root}/sys/fs/cgroup/memory\n"},
    {"OwnLimitBelowTheHierarchicalOneCountsV1",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/docker/abc\n"},
      {"root/proc/self/mountinfo",
       "36 32 0:33 /docker/abc /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n"},
      {"root/sys/fs/cgroup/memory/memory.limit_in_bytes", "2147483648\n"},
      {"root/sys/fs/cgroup/memory/memory.usage_in_bytes", "1073741824\n"},
      {"root/sys/fs/cgroup/memory/memory.stat",
       "hierarchical_memory_limit 4294967296\ntotal_inactive_file 536870912\n"}},
     "v1 /sys/fs/cgroup/memory\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "1610612736 the cgroup memory limit of {root}/sys/fs/cgroup/memory\n"},
    {"HugeHierarchicalLimitIsNoLimitV1",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/\n"},
      {"root/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"root/c/memory.limit_in_bytes", "9223372036854771712\n"},
      {"root/c/memory.usage_in_bytes", "4096\n"},
      {"root/c/memory.stat", "hierarchical_memory_limit 9223372036854771712\n"}},
     "v1 /c\n",
     kMemAvailable},
    // A v1 memory hierarchy mounted over a cgroup2 one: the v1 files are
    // what the path shows, and the v2 listing there reads nothing.
    // A v1 memory hierarchy mounted over a cgroup2 one: the v1 files are
    // what the path shows, and the cgroup2 mount under it is hidden.
    {"AV1MountOverAV2MountHidesIt",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/\n0::/\n"},
      {"root/proc/self/mountinfo",
       kV2Mount + "40 30 0:33 / /sys/fs/cgroup rw - cgroup cgroup rw,memory\n"},
      {"root/sys/fs/cgroup/memory.limit_in_bytes", "8192\n"},
      {"root/sys/fs/cgroup/memory.usage_in_bytes", "1024\n"}},
     "v1 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "7168 the cgroup memory limit of {root}/sys/fs/cgroup\n"},
    // Limits are set near the mount (a container runtime's, a delegating
    // parent's), however deep the process sits below them.
    {"ALimitNearTheMountOfA300LevelPath",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::" + repeated("/a", 300) + "\n"},
      {"root/proc/self/mountinfo", kV2Mount},
      {"root/sys/fs/cgroup/a/memory.max", "1073741824\n"},
      {"root/sys/fs/cgroup/a/memory.current", "0\n"}},
     asListed(2, upTo("/sys/fs/cgroup" + repeated("/a", 300), "/sys/fs/cgroup")),
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "1073741824 the cgroup memory limit of {root}/sys/fs/cgroup/a\n"},
    // A delegated namespace may stack hundreds of mounts: the last one on
    // the point shows the chain, and mounts rooted deeper show less of it.
    {"ALimitNearTheMountOfA4KiBPathUnder300StackedMounts",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::" + kDeep + "\n"},
      {"root/proc/self/mountinfo",
       v2MountLines(300, "/", "/sys/fs/cgroup") + distinctMountPoints(100, "/a")},
      {"root/sys/fs/cgroup/a/memory.max", "1073741824\n"},
      {"root/sys/fs/cgroup/a/memory.current", "0\n"},
      {"root/m0/memory.max", "2147483648\n"},
      {"root/m0/memory.current", "0\n"}},
     asListed(2, upTo("/sys/fs/cgroup" + kDeep, "/sys/fs/cgroup")),
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "1073741824 the cgroup memory limit of {root}/sys/fs/cgroup/a\n"},
    // A large host's mountinfo above the size of any other kernel file is
    // still read whole: the cgroup2 mount after 4 MiB of others counts.
    {"AMountinfoOver4MiBIsReadWhole",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo", otherMountLines(32000) + kV2Mount},
      {"root/sys/fs/cgroup/memory.max", "8192\n"},
      {"root/sys/fs/cgroup/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "4096 the cgroup memory limit of {root}/sys/fs/cgroup\n"},
    // cgroup v1 before 5.11 without systemd: /a has use_hierarchy 0, so
    // its limit does not charge /a/b, where the process is, and the kernel
    // says so in /a/b's hierarchical_memory_limit.
    {"UseHierarchy0LeavesTheParentsLimitOutV1",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/a/b\n"},
      {"root/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"root/c/a/memory.limit_in_bytes", "4294967296\n"},
      {"root/c/a/memory.usage_in_bytes", "3758096384\n"},
      {"root/c/a/memory.use_hierarchy", "0\n"},
      {"root/c/a/b/memory.limit_in_bytes", "9223372036854771712\n"},
      {"root/c/a/b/memory.usage_in_bytes", "1073741824\n"},
      {"root/c/a/b/memory.use_hierarchy", "0\n"},
      {"root/c/a/b/memory.stat", "hierarchical_memory_limit 9223372036854771712\n"}},
     "v1 /c/a/b\nv1 /c/a\nv1 /c\n",
     kMemAvailable},
    // The same tree with use_hierarchy 1, unreadable or garbled: /a charges
    // /a/b, so its limit counts.
    {"UseHierarchy1KeepsTheParentsLimitV1",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/a/b\n"},
      {"root/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"root/c/memory.limit_in_bytes", "8589934592\n"},
      {"root/c/memory.usage_in_bytes", "4294967296\n"},
      {"root/c/memory.use_hierarchy", "x\n"},
      {"root/c/a/memory.limit_in_bytes", "4294967296\n"},
      {"root/c/a/memory.usage_in_bytes", "3758096384\n"},
      {"root/c/a/memory.use_hierarchy", "1\n"},
      {"root/c/a/b/memory.limit_in_bytes", "9223372036854771712\n"},
      {"root/c/a/b/memory.usage_in_bytes", "1073741824\n"}},
     "v1 /c/a/b\nv1 /c/a\nv1 /c\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "536870912 the cgroup memory limit of {root}/c/a\n"
     "4294967296 the cgroup memory limit of {root}/c\n"},
    // The root's use_hierarchy 0 leaves the root's limit out, not /a's,
    // which charges /a/b; /a/b's own limit counts whatever its own flag.
    {"UseHierarchy0HighUpLeavesOnlyWhatIsAboveItOutV1",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/a/b\n"},
      {"root/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"root/c/memory.limit_in_bytes", "8192\n"},
      {"root/c/memory.usage_in_bytes", "0\n"},
      {"root/c/memory.use_hierarchy", "0\n"},
      {"root/c/a/memory.limit_in_bytes", "4294967296\n"},
      {"root/c/a/memory.usage_in_bytes", "3758096384\n"},
      {"root/c/a/memory.use_hierarchy", "1\n"},
      {"root/c/a/b/memory.limit_in_bytes", "2147483648\n"},
      {"root/c/a/b/memory.usage_in_bytes", "1073741824\n"},
      {"root/c/a/b/memory.use_hierarchy", "0\n"}},
     "v1 /c/a/b\nv1 /c/a\nv1 /c\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "1073741824 the cgroup memory limit of {root}/c/a/b\n"
     "536870912 the cgroup memory limit of {root}/c/a\n"},
    // cgroup v2 is always hierarchical: a stray v1 file changes nothing.
    {"UseHierarchyIsNoV2File",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/a\n"},
      {"root/proc/self/mountinfo", kV2Mount},
      {"root/sys/fs/cgroup/memory.max", "8192\n"},
      {"root/sys/fs/cgroup/memory.current", "4096\n"},
      {"root/sys/fs/cgroup/memory.use_hierarchy", "0\n"}},
     "v2 /sys/fs/cgroup/a\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "4096 the cgroup memory limit of {root}/sys/fs/cgroup\n"},
    // Mount 3 is stacked on mount 2 and roots two levels above the cgroup
    // namespace: the files under /sys/fs/cgroup are another cgroup's, and
    // no mount shows the process's.
    {"AMountFromOutsideTheNamespaceStackedOnTheCgroupMount",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/system.slice\n"},
      {"root/proc/self/mountinfo",
       "1 0 0:50 / / rw - overlay overlay rw\n"
       "2 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup rw\n"
       "3 2 0:26 /../.. /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"root/sys/fs/cgroup/system.slice/memory.max", "4294967296\n"},
      {"root/sys/fs/cgroup/system.slice/memory.current", "1073741824\n"}},
     "",
     kMemAvailable},
    // A tmpfs mounted on the process's root at "/" is never entered by a
    // walk from that root: the cgroup2 mount that shows a hierarchy above
    // the namespace is what /sys/fs/cgroup holds, not the one on the tmpfs.
    {"AMountStackedOnTheRootIsNotEntered",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/system.slice\n"},
      {"root/proc/self/mountinfo",
       "1 0 0:50 / / rw - overlay overlay rw\n"
       "2 1 0:26 /../.. /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
       "3 1 0:51 / / rw - tmpfs tmpfs rw\n"
       "4 3 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"root/sys/fs/cgroup/system.slice/memory.max", "4294967296\n"},
      {"root/sys/fs/cgroup/system.slice/memory.current", "1073741824\n"}},
     "",
     kMemAvailable},
    // The tmpfs on the cgroup mount at /sys/fs/cgroup/a hides the cgroup's
    // directory: its files are the tmpfs's.
    {"AMountBelowTheCgroupMountOnTheWalkedPath",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/a\n"},
      {"root/proc/self/mountinfo",
       "30 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
       "31 30 0:60 / /sys/fs/cgroup/a rw - tmpfs tmpfs rw\n"},
      {"root/sys/fs/cgroup/a/memory.max", "4096\n"},
      {"root/sys/fs/cgroup/a/memory.current", "0\n"}},
     "v2 /sys/fs/cgroup\n",
     kMemAvailable},
    // The tmpfs's parent is the cgroup2 mount, so it is on top, though
    // listed first (a moved mount keeps its place in the list).
    {"AMountStackedByParentIdListedBeforeTheCgroupMount",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo",
       "40 30 0:60 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n"
       "30 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"root/sys/fs/cgroup/memory.max", "4096\n"},
      {"root/sys/fs/cgroup/memory.current", "0\n"}},
     "",
     kMemAvailable},
    // A container's own cgroup bound onto itself on a read-only hierarchy:
    // its own limit, below the bind, is read through the bind.
    {"ASelfBoundCgroupsOwnLimitV1",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/lxc/c1\n"},
      {"root/proc/self/mountinfo",
       "60 21 0:36 / /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n"
       "72 60 0:36 /lxc/c1 /sys/fs/cgroup/memory/lxc/c1 rw - cgroup cgroup rw,memory\n"},
      {"root/sys/fs/cgroup/memory/lxc/c1/memory.limit_in_bytes", "10737418240\n"},
      {"root/sys/fs/cgroup/memory/lxc/c1/memory.usage_in_bytes", "1073741824\n"}},
     "v1 /sys/fs/cgroup/memory/lxc/c1\nv1 /sys/fs/cgroup/memory/lxc\nv1 /sys/fs/cgroup/memory\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "9663676416 the cgroup memory limit of {root}/sys/fs/cgroup/memory/lxc/c1\n"},
    {"ASelfBoundCgroupsOwnLimitV2",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/c1\n"},
      {"root/proc/self/mountinfo",
       "60 21 0:36 / /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"
       "72 60 0:36 /c1 /sys/fs/cgroup/c1 rw - cgroup2 cgroup2 rw\n"},
      {"root/sys/fs/cgroup/c1/memory.max", "10737418240\n"},
      {"root/sys/fs/cgroup/c1/memory.current", "1073741824\n"}},
     "v2 /sys/fs/cgroup/c1\nv2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "9663676416 the cgroup memory limit of {root}/sys/fs/cgroup/c1\n"},
    // The files of a root in the mount outside the list, and of a root
    // mount, under a mount stacked on the root.
    {"ARootInTheMountOutsideUnderAMountStackedOnIt",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo",
       "74 72 0:42 / /sys/fs/cgroup rw - cgroup2 none rw\n"
       "75 72 0:46 / / rw - tmpfs S rw\n"},
      {"root/sys/fs/cgroup/memory.max", "8192\n"},
      {"root/sys/fs/cgroup/memory.current", "4096\n"}},
     "v2 /sys/fs/cgroup\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "4096 the cgroup memory limit of {root}/sys/fs/cgroup\n"},
    {"ACgroupRootMountUnderAMountStackedOnIt",
     {kMeminfo,
      {"root/proc/self/cgroup", "0::/\n"},
      {"root/proc/self/mountinfo",
       "73 72 0:42 / / rw - cgroup2 none rw\n"
       "74 73 0:45 / / rw - tmpfs S rw\n"},
      {"root/memory.max", "8192\n"},
      {"root/memory.current", "4096\n"}},
     "v2 /\n",
     "1048576 MemAvailable in {root}/proc/meminfo\n"
     "4096 the cgroup memory limit of {root}/\n"},
    // A hierarchy id the kernel does not write: the line is none.
    {"AV1LineWithAHierarchyIdNotADecimal",
     {kMeminfo,
      {"root/proc/self/cgroup", "x:memory:/a\n"},
      {"root/proc/self/mountinfo", "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"},
      {"root/c/a/memory.limit_in_bytes", "4096\n"},
      {"root/c/a/memory.usage_in_bytes", "0\n"}},
     "",
     kMemAvailable},
    // A mount hiding a level of a v1 walk: the level above it is the
    // innermost read, and its use_hierarchy 0 leaves it and all above out,
    // as it charges nothing of the process below it.
    {"AWalkStoppedShortAppliesUseHierarchyV1",
     {kMeminfo,
      {"root/proc/self/cgroup", "4:memory:/a/b\n"},
      {"root/proc/self/mountinfo",
       "36 32 0:33 / /c rw - cgroup cgroup rw,memory\n"
       "37 36 0:60 / /c/a/b rw - tmpfs tmpfs rw\n"},
      {"root/c/memory.limit_in_bytes", "8192\n"},
      {"root/c/memory.usage_in_bytes", "0\n"},
      {"root/c/a/memory.limit_in_bytes", "4096\n"},
      {"root/c/a/memory.usage_in_bytes", "0\n"},
      {"root/c/a/memory.use_hierarchy", "0\n"},
      {"root/c/a/b/memory.limit_in_bytes", "2048\n"},
      {"root/c/a/b/memory.usage_in_bytes", "0\n"}},
     "v1 /c/a\nv1 /c\n",
     kMemAvailable},
};

std::string withRoot(std::string text, const std::string& root) {
  for (std::size_t at; (at = text.find("{root}")) != std::string::npos;) {
    text.replace(at, 6, root);
  }
  return text;
}

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class MalformedTree : public Fixtures, public testing::WithParamInterface<TreeCase> {};

TEST_P(MalformedTree, GivesOnlyWhatTheKernelWouldHaveMeant) {
  for (const auto& [path, text] : GetParam().files) write(path, text);
  const std::string tree = root + "/root";
  EXPECT_EQ(walked(memoryCgroupViews(tree + "/proc/self/cgroup", tree + "/proc/self/mountinfo")),
            GetParam().directories);
  EXPECT_EQ(listed(memoryLimitsNow(tree)), withRoot(GetParam().limits, tree));
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedTree, testing::ValuesIn(kTreeCases), byCaseName());

// Which mount each version is read through, as the kernel's walk finds
// what a path shows: mounts hang from their parents by id, whatever the
// lines' order; of those the walk reaches with nothing stacked on them,
// the shortest root, the last listed among equals; the walk below stops
// above a level a mount hangs on. Each case a cgroup file, mount lines and
// the views, "v<version> <mount point> <path below the root>" each, and
// "hidden below <level>" where the walk stops short.
struct ViewCase {
  const char* name;
  std::string cgroup;
  std::string mountinfo;
  std::string views;
};

std::string viewsText(const std::vector<cgroupView>& views) {
  const auto joined = [](const std::vector<std::string>& components, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) path += "/" + components[i];
    return path.empty() ? "/" : path;
  };
  std::string text;
  for (const cgroupView& v : views) {
    text += "v" + std::to_string(v.version) + " " + joined(v.mountPoint, v.mountPoint.size()) +
            " " + joined(v.below, v.below.size());
    if (v.walkDepth != v.below.size()) text += " hidden below " + joined(v.below, v.walkDepth);
    text += "\n";
  }
  return text;
}

std::string mountLine(int id, int parent, const std::string& root, const std::string& point,
                      const std::string& type = "cgroup2", const std::string& options = "rw") {
  return std::to_string(id) + " " + std::to_string(parent) + " 0:26 " + root + " " + point +
         " rw - " + type + " " + type + " " + options + "\n";
}

const ViewCase kViewCases[] = {
    {"StackedMountsShowTheLastOne", "0::" + kDeep + "\n", v2MountLines(300, "/", "/sys/fs/cgroup"),
     "v2 /sys/fs/cgroup " + kDeep + "\n"},
    {"AMountStackedOnItHidesIt", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(31, 30, "/", "/c", "tmpfs"), ""},
    {"AMountStackedOnItListedFirstHidesIt", "0::/s\n",
     mountLine(31, 30, "/", "/c", "tmpfs") + mountLine(30, 1, "/", "/c"), ""},
    {"ALaterMountOfAnotherParentAtItsPointHidesNothing", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(20, 1, "/", "/d", "tmpfs") +
         mountLine(31, 20, "/", "/c", "tmpfs"),
     "v2 /c /s\n"},
    {"TwoOnOnePointOfOneParentTheLastListed", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(31, 1, "/", "/c", "tmpfs"), ""},
    {"AMountStackedOnItsParentHidesIt", "0::/s\n",
     mountLine(20, 1, "/", "/sys", "sysfs") + mountLine(30, 20, "/", "/sys/fs/cgroup") +
         mountLine(40, 20, "/", "/sys", "sysfs"),
     ""},
    {"AMountOfItsParentAtAPointAboveHidesIt", "0::/s\n",
     mountLine(30, 1, "/", "/sys/fs/cgroup") + mountLine(40, 1, "/", "/sys", "sysfs"), ""},
    {"ListedFirstAMountOfItsParentAtAPointAboveHidesIt", "0::/s\n",
     mountLine(40, 1, "/", "/sys", "sysfs") + mountLine(30, 1, "/", "/sys/fs/cgroup"), ""},
    {"AMountItHangsFromShowsIt", "0::/s\n",
     mountLine(20, 1, "/", "/sys", "sysfs") + mountLine(30, 20, "/", "/sys/fs/cgroup"),
     "v2 /sys/fs/cgroup /s\n"},
    {"AMountOfAHiddenParentIsHidden", "0::/s\n",
     mountLine(20, 1, "/", "/sys", "sysfs") + mountLine(30, 20, "/", "/sys/fs/cgroup") +
         mountLine(21, 1, "/", "/sys", "sysfs"),
     ""},
    {"AMountStackedOnTheRootHidesNothingBelowIt", "0::/s\n",
     mountLine(10, 1, "/", "/", "ext4") + mountLine(30, 10, "/", "/sys/fs/cgroup") +
         mountLine(11, 10, "/", "/", "tmpfs"),
     "v2 /sys/fs/cgroup /s\n"},
    {"WhatHangsFromAMountOnTheRootIsReachedNowhere", "0::/s\n",
     mountLine(10, 1, "/", "/", "ext4") + mountLine(11, 10, "/", "/", "tmpfs") +
         mountLine(30, 11, "/", "/sys/fs/cgroup"),
     ""},
    // A chroot into a directory that is no mount, then a mount on it: the
    // root is a directory of the mount outside the list, as a mount hung
    // from it at another point than "/" shows, and the mount on the root is
    // never entered.
    {"ARootInTheMountOutsideLeavesAMountStackedOnItUnentered", "0::/s\n",
     "74 72 0:42 / /sys/fs/cgroup rw - cgroup2 none rw\n"
     "75 72 0:46 / / rw - tmpfs S rw\n",
     "v2 /sys/fs/cgroup /s\n"},
    {"WhatHangsFromAMountOnARootOutsideIsReachedNowhere", "0::/s\n",
     mountLine(75, 72, "/", "/", "tmpfs") + mountLine(76, 75, "/", "/sys/fs/cgroup") +
         mountLine(74, 72, "/", "/x", "tmpfs"),
     ""},
    // The root mount shows its own files at "/", whatever is stacked on it.
    {"TheRootMountShowsItsFilesUnderAMountStackedOnIt", "0::/s\n",
     "73 72 0:42 / / rw - cgroup2 none rw\n"
     "74 73 0:45 / / rw - tmpfs S rw\n",
     "v2 / /s\n"},
    // A consistent read names one parent outside the list; every unlisted
    // id is taken as that one mount.
    {"EveryUnlistedParentIsTheOneMountOutside", "0::/s\n",
     mountLine(30, 71, "/", "/sys/fs/cgroup") + mountLine(40, 72, "/", "/sys", "sysfs"), ""},
    {"OfTwoUnlistedParentsAtOnePointTheLastListedIsEntered", "0::/s\n",
     mountLine(30, 71, "/", "/c") + mountLine(31, 72, "/", "/c", "tmpfs"), ""},
    {"ACycleOfParentsIsReachedNowhere", "0::/s\n",
     mountLine(20, 30, "/", "/", "ext4") + mountLine(30, 20, "/", "/sys/fs/cgroup"), ""},
    {"ItsOwnParentHangsFromOutside", "0::/s\n",
     mountLine(1, 1, "/", "/", "rootfs") + mountLine(30, 1, "/", "/sys/fs/cgroup"),
     "v2 /sys/fs/cgroup /s\n"},
    {"AMountPointOutsideItsParentsIsReachedNowhere", "0::/s\n",
     mountLine(20, 1, "/", "/sys", "sysfs") + mountLine(30, 20, "/", "/c"), ""},
    {"AMountBesideOrOffThePathHidesNothing", "0::/s\n",
     mountLine(30, 1, "/", "/sys/fs/cgroup") + mountLine(31, 1, "/", "/sys/fs/cgroupx", "tmpfs") +
         mountLine(32, 1, "/", "/sys/fs/cgroup\\040", "tmpfs") +
         mountLine(33, 30, "/", "/sys/fs/cgroup/t", "tmpfs") +
         mountLine(34, 30, "/", "/sys/fs/cgroup/st", "tmpfs"),
     "v2 /sys/fs/cgroup /s\n"},
    {"AMountOnTheWalkedPathStopsTheWalkAboveIt", "0::/s/t/u\n",
     mountLine(30, 1, "/", "/sys/fs/cgroup") +
         mountLine(31, 30, "/", "/sys/fs/cgroup/s/t", "tmpfs"),
     "v2 /sys/fs/cgroup /s/t/u hidden below /s\n"},
    {"AMountOfAnotherParentOnTheWalkedPathIsNotWalkedInto", "0::/s/t/u\n",
     mountLine(30, 1, "/", "/sys/fs/cgroup") + mountLine(31, 1, "/", "/sys/fs/cgroup/s/t", "tmpfs"),
     "v2 /sys/fs/cgroup /s/t/u\n"},
    // A container given its own cgroup alone: the hierarchy read-only,
    // the container's cgroup bound onto itself read-write. The bind is
    // rooted at the cgroup path so far, so the walk goes on through it.
    {"AV1CgroupBoundOntoItselfIsWalkedInto", "4:memory:/lxc/c1\n",
     "60 21 0:36 / /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n"
     "72 60 0:36 /lxc/c1 /sys/fs/cgroup/memory/lxc/c1 rw - cgroup cgroup rw,memory\n",
     "v1 /sys/fs/cgroup/memory /lxc/c1\n"},
    {"AV2CgroupBoundOntoItselfIsWalkedInto", "0::/c1\n",
     "60 21 0:36 / /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"
     "72 60 0:36 /c1 /sys/fs/cgroup/c1 rw - cgroup2 cgroup2 rw\n",
     "v2 /sys/fs/cgroup /c1\n"},
    // Past the bind the walk is in the bind: what hangs from the mount
    // below it there is never reached, what hangs from the bind stops it.
    {"BelowASelfBoundCgroupTheWalkIsInTheBind", "0::/c1/s/t/u\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c1", "/sys/fs/cgroup/c1") +
         mountLine(73, 60, "/", "/sys/fs/cgroup/c1/s", "tmpfs") +
         mountLine(74, 72, "/", "/sys/fs/cgroup/c1/s/t", "tmpfs"),
     "v2 /sys/fs/cgroup /c1/s/t/u hidden below /c1/s\n"},
    {"ASelfBoundCgroupAtEachLevelIsWalkedInto", "0::/c1/s\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c1", "/sys/fs/cgroup/c1") +
         mountLine(73, 72, "/c1/s", "/sys/fs/cgroup/c1/s"),
     "v2 /sys/fs/cgroup /c1/s\n"},
    {"ASelfBoundCgroupStackedOnItselfIsWalkedInto", "0::/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c1", "/sys/fs/cgroup/c1") +
         mountLine(73, 72, "/c1", "/sys/fs/cgroup/c1"),
     "v2 /sys/fs/cgroup /c1\n"},
    {"AMountStackedOnTheSelfBoundCgroupStopsTheWalk", "0::/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c1", "/sys/fs/cgroup/c1") +
         mountLine(73, 72, "/", "/sys/fs/cgroup/c1", "tmpfs"),
     "v2 /sys/fs/cgroup /c1 hidden below /\n"},
    // Only a mount of the same version rooted at the path so far shows the
    // same cgroup: one of the other version, a v1 hierarchy without the
    // memory controller, or one rooted above, beside or below the path.
    {"AMountOfTheOtherVersionRootedAtThePathStopsTheWalk", "4:memory:/lxc/c1\n0::/lxc/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup/memory", "cgroup", "rw,memory") +
         mountLine(72, 60, "/lxc/c1", "/sys/fs/cgroup/memory/lxc/c1"),
     "v1 /sys/fs/cgroup/memory /lxc/c1 hidden below /lxc\nv2 /sys/fs/cgroup/memory/lxc/c1 /\n"},
    {"AV1MountWithoutMemoryRootedAtThePathStopsTheWalk", "4:memory:/lxc/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup/memory", "cgroup", "rw,memory") +
         mountLine(72, 60, "/lxc/c1", "/sys/fs/cgroup/memory/lxc/c1", "cgroup", "rw,cpu"),
     "v1 /sys/fs/cgroup/memory /lxc/c1 hidden below /lxc\n"},
    {"AMountRootedAboveThePathStopsTheWalk", "0::/a/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/a", "/sys/fs/cgroup/a/c1"),
     "v2 /sys/fs/cgroup /a/c1 hidden below /a\n"},
    {"AMountRootedBesideThePathStopsTheWalk", "0::/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c2", "/sys/fs/cgroup/c1"),
     "v2 /sys/fs/cgroup /c1 hidden below /\n"},
    {"AMountRootedBelowThePathStopsTheWalk", "0::/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c1/s", "/sys/fs/cgroup/c1"),
     "v2 /sys/fs/cgroup /c1 hidden below /\n"},
    {"ARootOutsideTheNamespaceHidesWhatItIsStackedOn", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(31, 30, "/../..", "/c"), ""},
    {"ARootThatIsNoPathHidesWhatItIsStackedOn", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(31, 30, "net:[4026532281]", "/c", "nsfs"), ""},
    {"AMalformedLineHidesNothing", "0::/s\n",
     mountLine(30, 1, "/", "/c") + "31 30 0:27 / /c rw - tmpfs\n" +
         mountLine(32, 30, "/\\9", "/c", "tmpfs") + mountLine(33, 30, "/", "c", "tmpfs") +
         "3x 30 0:27 / /c rw - tmpfs tmpfs rw\n" + "34 +30 0:27 / /c rw - tmpfs tmpfs rw\n" +
         "35 030 0:27 / /c rw - tmpfs tmpfs rw\n",
     "v2 /c /s\n"},
    {"ALineWithAnIdListedBeforeIsSkipped", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(31, 1, "/s", "/d") +
         mountLine(31, 30, "/", "/c", "tmpfs"),
     "v2 /c /s\n"},
    {"TheShortestRootShowsTheMost", "0::/pods/p1/c7\n",
     mountLine(30, 1, "/pods/p1", "/a") + mountLine(31, 1, "/", "/b") +
         mountLine(32, 1, "/pods", "/c"),
     "v2 /b /pods/p1/c7\n"},
    {"AmongEqualRootsTheLastListed", "0::/pods/p1/c7\n",
     mountLine(30, 1, "/", "/a") + mountLine(31, 1, "/", "/b") + mountLine(32, 1, "/pods", "/c"),
     "v2 /b /pods/p1/c7\n"},
    {"AHiddenBestGivesWayToTheNextVisible", "0::/pods/p1/c7\n",
     mountLine(30, 1, "/", "/a") + mountLine(31, 1, "/pods", "/b") +
         mountLine(32, 30, "/", "/a", "tmpfs"),
     "v2 /b /p1/c7\n"},
    {"ARootBesideTheCgroupShowsNothing", "0::/a/bc\n",
     mountLine(30, 1, "/a/b", "/x") + mountLine(31, 1, "/a", "/y"), "v2 /y /bc\n"},
    {"EachVersionItsOwnMountInMountinfoOrder", "4:memory:/j\n0::/s\n",
     mountLine(30, 1, "/", "/u") + mountLine(31, 1, "/", "/m", "cgroup", "rw,memory"),
     "v2 /u /s\nv1 /m /j\n"},
    {"AV1MountListedFirstComesFirst", "4:memory:/j\n0::/s\n",
     mountLine(30, 1, "/", "/m", "cgroup", "rw,memory") + mountLine(31, 1, "/", "/u"),
     "v1 /m /j\nv2 /u /s\n"},
    {"AV1MountWithoutTheMemoryControllerIsNone", "4:memory:/j\n",
     mountLine(30, 1, "/", "/m", "cgroup", "rw,cpu,memoryx"), ""},
    // The kernel writes a v1 line's hierarchy id as a decimal of 1 or more.
    {"AV1LineWithoutADecimalIdIsSkipped",
     "4:memory:/j\nx:memory:/a\n0:memory:/b\n04:memory:/c\n-4:memory:/d\n:memory:/e\n"
     " 4:memory:/f\n",
     mountLine(30, 1, "/", "/m", "cgroup", "rw,memory"), "v1 /m /j\n"},
    {"AV2LineIsHierarchy0WithoutControllers", "0::/s\n00::/a\n0:memory:/b\n1::/c\n",
     mountLine(30, 1, "/", "/u"), "v2 /u /s\n"},
    // The kernel writes paths of up to 4095 bytes (PATH_MAX less one).
    {"A4095BytePathIsTheLongestTheKernelWrites", "0::" + kDeep + "b\n",
     v2MountLines(1, "/", "/sys/fs/cgroup"), "v2 /sys/fs/cgroup " + kDeep + "b\n"},
    {"A4096BytePathIsNone", "0::" + kDeep + "/b\n", v2MountLines(1, "/", "/sys/fs/cgroup"), ""},
    {"APathLongerThanTheKernelWritesIsNone", "0::" + kDeep + "/bb\n",
     v2MountLines(1, "/", "/sys/fs/cgroup"), ""},
    {"AMountinfoOver4MiBIsReadWhole", "0::/s\n",
     otherMountLines(32000) + mountLine(30, 1, "/", "/sys/fs/cgroup"), "v2 /sys/fs/cgroup /s\n"},
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class CgroupViews : public Fixtures, public testing::WithParamInterface<ViewCase> {};

TEST_P(CgroupViews, ShowTheMostOfTheChainThroughAVisibleMount) {
  const ViewCase& c = GetParam();
  EXPECT_EQ(
      viewsText(memoryCgroupViews(write("cgroup", c.cgroup), write("mountinfo", c.mountinfo))),
      c.views);
}

INSTANTIATE_TEST_SUITE_P(Cases, CgroupViews, testing::ValuesIn(kViewCases), byCaseName());

// A FIFO would block a reader that waits for a writer, and a device such
// as /dev/zero never ends: neither is a file the kernel writes limits in.
using UntrustedFiles = Fixtures;

TEST_F(UntrustedFiles, NeverWaitOnAFifoNorReadADevice) {
  write("root/proc/self/cgroup", "0::/\n");
  write("root/proc/self/mountinfo", kV2Mount);
  write("root/sys/fs/cgroup/memory.current", "0\n");
  ASSERT_EQ(mkfifo((root + "/root/proc/meminfo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (root + "/root/sys/fs/cgroup/memory.max").c_str()), 0);
  EXPECT_EQ(listed(memoryLimitsNow(root + "/root")), "");
}

// The tree's own symlinks lead nowhere: a cgroup directory, a level below
// it or a limit file that is a symlink to the root's sibling gives nothing.
TEST_F(UntrustedFiles, NeverFollowASymlinkOutOfTheRoot) {
  write("root/proc/meminfo", "MemAvailable: 1024 kB\n");
  write("root/proc/self/cgroup", "0::/a\n4:memory:/\n");
  write("root/proc/self/mountinfo", kV2Mount + "36 32 0:33 / /v1 rw - cgroup cgroup rw,memory\n");
  for (const char* directory : {"outside/", "outside/a/"}) {
    write(std::string(directory) + "memory.max", "4096\n");
    write(std::string(directory) + "memory.current", "0\n");
  }
  write("outside/memory.limit_in_bytes", "4096\n");
  write("outside/memory.usage_in_bytes", "0\n");
  write("root/sys/fs/.keep", "");
  ASSERT_EQ(symlink("../../../outside", (root + "/root/sys/fs/cgroup").c_str()), 0);
  write("root/v1/memory.usage_in_bytes", "0\n");
  ASSERT_EQ(symlink((root + "/outside/memory.limit_in_bytes").c_str(),
                    (root + "/root/v1/memory.limit_in_bytes").c_str()),
            0);
  const std::string memAvailable = "1048576 MemAvailable in " + root + "/root/proc/meminfo\n";
  EXPECT_EQ(listed(memoryLimitsNow(root + "/root")), memAvailable);
  // The mount point a real directory, the level below it a symlink.
  std::remove((root + "/root/sys/fs/cgroup").c_str());
  write("root/sys/fs/cgroup/memory.current", "0\n");
  ASSERT_EQ(symlink("../../../../outside/a", (root + "/root/sys/fs/cgroup/a").c_str()), 0);
  EXPECT_EQ(listed(memoryLimitsNow(root + "/root")), memAvailable);
}

// The kernel's deepest cgroup path, 2047 levels in 4 KiB, every level a
// directory, under 300 stacked mounts: the walk reaches the innermost
// (whose path joined below the root is past PATH_MAX) at once.
TEST_F(UntrustedFiles, WalkA4KiBPathUnder300StackedMounts) {
  write("root/proc/self/cgroup", "0::" + kDeep + "\n");
  write("root/proc/self/mountinfo", v2MountLines(300, "/", "/sys/fs/cgroup"));
  write("root/sys/fs/cgroup/.keep", "");
  int level = open((root + "/root/sys/fs/cgroup").c_str(), O_RDONLY | O_DIRECTORY);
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
  EXPECT_EQ(listed(memoryLimitsNow(root + "/root")),
            "4096 the cgroup memory limit of " + root + "/root/sys/fs/cgroup" + kDeep + "\n");
}

// Mount points no kernel writes, 64 KiB each, and a 4 KiB path: what is
// read and held stays the size of the files, whatever is joined.
TEST_F(UntrustedFiles, HugeMountPointsCostOnlyTheirLength) {
  const std::string point = repeated("/m", 32768);
  write("root/proc/self/cgroup", "0::" + kDeep + "\n");
  write("root/proc/self/mountinfo",
        v2MountLines(1, "/", point + "x") + "101 1 0:26 / " + point + " rw - cgroup2 cgroup2 rw\n");
  struct rusage before {};
  getrusage(RUSAGE_SELF, &before);
  EXPECT_EQ(listed(memoryLimitsNow(root + "/root")), "");
  struct rusage after {};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
}

// A NUL ends the name the system sees: the path would name another file.
TEST_F(UntrustedFiles, APathWithANulNamesNoFile) {
  const std::string path = write("memory.max", "4096\n");
  EXPECT_EQ(readKernelFile(path), std::optional<std::string>("4096\n"));
  EXPECT_EQ(readKernelFile(path + std::string(1, '\0') + "/../elsewhere"), std::nullopt);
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
  const std::vector<memoryLimit> limits = memoryLimitsNow();
  ASSERT_FALSE(limits.empty());
  EXPECT_EQ(limits[0].source, "MemAvailable in /proc/meminfo");
  EXPECT_GT(limits[0].room, 0u);
}

}  // namespace
