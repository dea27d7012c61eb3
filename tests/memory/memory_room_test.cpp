/*
 * Runs the readers of available memory and cgroup limits against small file trees written to a
 * scratch directory, so the results do not depend on the machine. The tests climb from single
 * files, through one cgroup directory and the search for the directories that apply to a process,
 * to memoryLimitsNow, which is given a root and combines all of these. Lists are flattened to text
 * before they are compared, which checks order and duplicates along with the values. The later
 * tests feed in malformed text, special files and oversized files, and the last one, on Linux,
 * reads the running system.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "memory/kernelFile.h"
#include "memory/memoryRoom.h"
#include "posix_files.h"

namespace {

// A scratch directory of fixture files, removed afterwards.
class Fixtures : public testing::Test {
 protected:
  // The skip returns before root is set, so an empty root means that no scratch directory exists.
  void SetUp() override {
    if (const char* why = posixFilesUnsupported()) GTEST_SKIP() << why;
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/spans-room-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
  }
  void TearDown() override {
    // gtest calls TearDown even after SetUp skipped or failed, when root is still empty and there
    // is nothing to remove.
    if (!root.empty()) std::system(("rm -rf '" + root + "'").c_str());
  }

  // Writes one fixture file below root, creating the directories on the way, and returns its full
  // path. For "v2/memory.max" the loop makes root/v2 and then the file is written into it. An
  // existing file is replaced.
  std::string write(const std::string& relative, const std::string& text) {
    const std::string path = root + "/" + relative;
    // The search starts behind the slash that follows root, because root itself already exists.
    for (std::size_t slash = path.find('/', root.size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      // The result is ignored because an earlier write may have made the same directory, and mkdir
      // then merely reports that it exists.
      mkdir(path.substr(0, slash).c_str(), 0755);
    }
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before a reader gets the path. Writing a std::string keeps any NUL inside it.
    std::ofstream(path) << text;
    return path;
  }
  std::string root;
};

using ReadMemAvailable = Fixtures;

// 12582912 is 12 * 2^20, and times 1024 bytes that makes 12 * 2^30, the expected 12 GiB. The lines
// around it show that the value is picked by its label and not by its position.
TEST_F(ReadMemAvailable, ReadsTheLineInKibibytes) {
  const std::string path = write("meminfo",
                                 "MemTotal:       24680668 kB\n"
                                 "MemFree:        24000000 kB\n"
                                 "MemAvailable:   12582912 kB\n"
                                 "Buffers:            1024 kB\n");
  EXPECT_EQ(readMemAvailable(path), std::optional<std::uint64_t>(std::uint64_t{12} << 30));
}

// Each file fails in one way: it is absent, lacks the line, has a word for the number, has a unit
// other than kB, or has a number beyond 2^64 - 1. The answer is nullopt and not 0, which would
// claim that no memory is left.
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
  // nullopt covers both "no limit" and "cannot tell", whereas 0 is a real limit that is already
  // used up.
  std::optional<std::uint64_t> room;
};

// Fixtures already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CgroupRoom : public Fixtures, public testing::WithParamInterface<CgroupCase> {};

// Both cgroup versions run through these same rows, so "max" is also tried on version 1 and the
// huge number on version 2. The first row leaves 8 GiB - 1 GiB = 7 GiB. In the second, 1000 - 4096
// would wrap around in unsigned arithmetic, and 0 is expected instead. 9223372036854771712 is 2^63
// - 4096, far beyond real memory, and counts as no limit.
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
  // A null entry leaves its file unwritten, which is how the rows for missing files come about.
  if (c.limit != nullptr) write("v2/memory.max", c.limit);
  if (c.usage != nullptr) write("v2/memory.current", c.usage);
  EXPECT_EQ(readCgroupV2Room(root + "/v2"), c.room);
}

TEST_P(CgroupRoom, Version1) {
  const CgroupCase& c = GetParam();
  if (c.limit != nullptr) write("v1/memory.limit_in_bytes", c.limit);
  if (c.usage != nullptr) write("v1/memory.usage_in_bytes", c.usage);
  EXPECT_EQ(readCgroupV1Room(root + "/v1"), c.room);
}

INSTANTIATE_TEST_SUITE_P(Cases, CgroupRoom, testing::ValuesIn(kCgroupCases),
                         [](const testing::TestParamInfo<CgroupCase>& testInfo) {
                           // gtest allows only letters, digits and underscores in this name and
                           // needs it to be unique, which binds the name of each new row.
                           return testInfo.param.name;
                         });

using MemoryCgroupDirectories = Fixtures;

// Keeps the order and any repeats of the list, so a comparison fails on a directory that is listed
// twice or out of turn.
std::string paths(const std::vector<cgroupDirectory>& directories) {
  std::string text;
  for (const cgroupDirectory& d : directories) {
    text += "v" + std::to_string(d.version) + " " + d.path + "\n";
  }
  return text;
}

// The mount's root is "/", so the process's cgroup path is appended whole to the mount point and
// then shortened by one component at a time. The walk ends at the mount point itself; /sys/fs is
// not part of the hierarchy. The proc line must add nothing.
TEST_F(MemoryCgroupDirectories, FollowsV2FromTheProcessUpToTheMount) {
  const std::string cgroup = write("cgroup", "0::/user.slice/session-3.scope\n");
  const std::string mounts =
      write("mountinfo",
            "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
            "30 22 0:26 / /sys/fs/cgroup rw,nosuid shared:9 - cgroup2 cgroup2 rw,nsdelegate\n");
  EXPECT_EQ(paths(memoryCgroupDirectories(cgroup, mounts)),
            "v2 /sys/fs/cgroup/user.slice/session-3.scope\n"
            "v2 /sys/fs/cgroup/user.slice\n"
            "v2 /sys/fs/cgroup\n");
}

// The memory controller shares its line and its mount with cpu, so it has to be found inside a
// comma-separated list. The mount with only cpu must not match, and "0::/" gives nothing because
// no cgroup2 file system is mounted here.
TEST_F(MemoryCgroupDirectories, FindsV1MemoryControllerAmongOthers) {
  const std::string cgroup = write("cgroup",
                                   "5:devices:/\n"
                                   "4:cpu,memory:/jobs/42\n"
                                   "0::/\n");
  const std::string mounts =
      write("mountinfo",
            "33 32 0:30 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
            "36 32 0:33 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,cpu,memory\n"
            "37 32 0:34 / /sys/fs/cgroup/devices rw,relatime - cgroup cgroup rw,devices\n");
  EXPECT_EQ(paths(memoryCgroupDirectories(cgroup, mounts)),
            "v1 /sys/fs/cgroup/memory/jobs/42\n"
            "v1 /sys/fs/cgroup/memory/jobs\n"
            "v1 /sys/fs/cgroup/memory\n");
}

TEST_F(MemoryCgroupDirectories, AMountRootedInsideTheHierarchyIsCutOff) {
  // In a container the mount shows only the container's own subtree.
  const std::string cgroup = write("cgroup", "0::/pods/p1/c7\n");
  // The mount's root /pods/p1 is removed from /pods/p1/c7, which leaves /c7 below the mount point.
  // Appending the whole path would name /sys/fs/cgroup/pods/p1/c7, which the mount does not show.
  const std::string mounts =
      write("mountinfo", "40 30 0:26 /pods/p1 /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n");
  EXPECT_EQ(paths(memoryCgroupDirectories(cgroup, mounts)),
            "v2 /sys/fs/cgroup/c7\n"
            "v2 /sys/fs/cgroup\n");
}

// The cpuset line and its mount fit each other, so the list stays empty only because the
// controller is not memory. The lines "garbage" and "x" must be passed over without harm.
TEST_F(MemoryCgroupDirectories, NothingWithoutFilesOrMemoryController) {
  EXPECT_TRUE(memoryCgroupDirectories(root + "/absent", root + "/absent").empty());
  const std::string cgroup = write("cgroup", "3:cpuset:/a\ngarbage\n");
  const std::string mounts =
      write("mountinfo", "35 32 0:32 / /sys/fs/cgroup/cpuset rw - cgroup cgroup rw,cpuset\nx\n");
  EXPECT_TRUE(memoryCgroupDirectories(cgroup, mounts).empty());
}

// A whole system's files under one root: meminfo, a process in a v2
// cgroup two levels deep and in a v1 memory cgroup, both hierarchies
// mounted. Each version's directories hold only that version's files, so
// a reader given the other version's directory finds nothing.
class MemoryLimitsNow : public Fixtures {
 protected:
  void SetUp() override {
    Fixtures::SetUp();
    // A skip in the base SetUp returns only from that function. Without this check the writes
    // below would run with an empty root and aim at the system's own /proc/meminfo.
    if (IsSkipped()) return;
    write("proc/meminfo", "MemTotal: 24680668 kB\nMemAvailable: 20971520 kB\n");
    write("proc/self/cgroup", "4:memory:/jobs/7\n1:cpu:/\n0::/work/run\n");
    write("proc/self/mountinfo",
          "36 32 0:33 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n"
          "42 32 0:39 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n");
    // This directory leaves 4 GiB - 1 GiB = 3 GiB. Its parent below holds the huge number that
    // means no limit and so adds no entry.
    write("sys/fs/cgroup/memory/jobs/7/memory.limit_in_bytes", "4294967296\n");
    write("sys/fs/cgroup/memory/jobs/7/memory.usage_in_bytes", "1073741824\n");
    write("sys/fs/cgroup/memory/jobs/memory.limit_in_bytes", "9223372036854771712\n");
    write("sys/fs/cgroup/memory/jobs/memory.usage_in_bytes", "1073741824\n");
    write("sys/fs/cgroup/unified/work/run/memory.max", "max\n");
    write("sys/fs/cgroup/unified/work/run/memory.current", "4096\n");
    // The process's own cgroup says "max", so the version 2 limit comes from this parent: 16 GiB -
    // 2 GiB = 14 GiB.
    write("sys/fs/cgroup/unified/work/memory.max", "17179869184\n");
    write("sys/fs/cgroup/unified/work/memory.current", "2147483648\n");
  }
};

std::string listed(const std::vector<memoryLimit>& limits) {
  std::string text;
  for (const memoryLimit& limit : limits) {
    text += std::to_string(limit.bytes) + " " + limit.source + "\n";
  }
  return text;
}

// The expected figures are 20 GiB from meminfo, 3 GiB from jobs/7 and 14 GiB from work. The two
// mount points are visited as well, but hold no limit files and add no line.
TEST_F(MemoryLimitsNow, ReadsEachVersionWithItsOwnReaderBelowTheRoot) {
  EXPECT_EQ(listed(memoryLimitsNow(root)),
            "21474836480 MemAvailable in " + root + "/proc/meminfo\n" +
                "3221225472 the cgroup memory limit of " + root + "/sys/fs/cgroup/memory/jobs/7\n" +
                "15032385536 the cgroup memory limit of " + root + "/sys/fs/cgroup/unified/work\n");
}

TEST_F(MemoryLimitsNow, AMissingFileLeavesOnlyItsOwnLimitOut) {
  std::remove((root + "/proc/meminfo").c_str());
  // Without the usage the room of jobs/7 is unknown, so its limit drops out although the limit
  // file is still there.
  std::remove((root + "/sys/fs/cgroup/memory/jobs/7/memory.usage_in_bytes").c_str());
  EXPECT_EQ(listed(memoryLimitsNow(root)),
            "15032385536 the cgroup memory limit of " + root + "/sys/fs/cgroup/unified/work\n");
  // The cgroup files are still in place, but without mountinfo nothing tells where the hierarchies
  // are mounted, so no directory is looked at.
  std::remove((root + "/proc/self/mountinfo").c_str());
  EXPECT_EQ(listed(memoryLimitsNow(root)), "");
}

// What a hostile or merely unusual environment can put in these files, one
// row per way a reader once went wrong. Files are written below a scratch
// directory; the reader's root is its "root" folder, so "outside/..." is a
// sibling of the root that no limit may come from. "{root}" in the
// expectations stands for the root.
struct TreeCase {
  const char* name;
  // Paths are relative to the scratch directory. The texts are std::string so that a row can hold
  // a NUL; such rows need the s suffix, since a plain literal would be cut at the NUL.
  std::vector<std::pair<std::string, std::string>> files;
  // These paths are expected as mountinfo gives them, without the root in front, so "{root}" is
  // not replaced here.
  const char* directories;  // memoryCgroupDirectories, "v<version> <path>" per line
  const char* limits;       // memoryLimitsNow, "<bytes> <source>" per line
};

using namespace std::string_literals;

// Most rows include this file, so that its 1024 * 1024 = 1048576 bytes still appear when every
// cgroup limit is refused. It must be defined above the table, because objects in one source file
// are initialized in order and the table copies it.
const std::pair<std::string, std::string> kMeminfo{"root/proc/meminfo", "MemAvailable: 1024 kB\n"};
const char* const kMemAvailable = "1048576 MemAvailable in {root}/proc/meminfo\n";
const std::string kV2Mount = "30 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n";

// Rows that must be refused usually plant a limit of 4096 with usage 0 where a careless reader
// would end up, so a wrong turn shows as an extra line. "root../outside" is what joining root and
// "../outside" without a slash gives. In the escapes, \\040 reaches the file as a backslash and
// three octal digits and means a space; \\04 is a digit short, \\400 is 256 and exceeds a byte,
// and \\000 would be a NUL.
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
};

std::string withRoot(std::string text, const std::string& root) {
  // Each pass searches from the start again, which ends because the scratch path put in does not
  // itself contain "{root}". The 6 below is the length of that marker.
  for (std::size_t at; (at = text.find("{root}")) != std::string::npos;) {
    text.replace(at, 6, root);
  }
  return text;
}

class MalformedTree : public Fixtures, public testing::WithParamInterface<TreeCase> {};

TEST_P(MalformedTree, GivesOnlyWhatTheKernelWouldHaveMeant) {
  for (const auto& [path, text] : GetParam().files) write(path, text);
  // The reader's root lies one level below the scratch directory, which leaves room for the
  // "outside" sibling that the rows try to reach.
  const std::string tree = root + "/root";
  // The directories are checked apart from the limits because a directory can be listed and still
  // give none: with a NUL in memory.max, /sys/fs/cgroup is expected here but adds no limit below.
  EXPECT_EQ(
      paths(memoryCgroupDirectories(tree + "/proc/self/cgroup", tree + "/proc/self/mountinfo")),
      GetParam().directories);
  EXPECT_EQ(listed(memoryLimitsNow(tree)), withRoot(GetParam().limits, tree));
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedTree, testing::ValuesIn(kTreeCases),
                         [](const testing::TestParamInfo<TreeCase>& testInfo) {
                           return testInfo.param.name;
                         });

// A FIFO would block a reader that waits for a writer, and a device such
// as /dev/zero never ends: neither is a file the kernel writes limits in.
using UntrustedFiles = Fixtures;

// A reader that waited on the FIFO would hang this test instead of failing it.
TEST_F(UntrustedFiles, NeverWaitOnAFifoNorReadADevice) {
  write("root/proc/self/cgroup", "0::/\n");
  write("root/proc/self/mountinfo", kV2Mount);
  // The usage is readable, so only the device behind memory.max can keep this limit out.
  write("root/sys/fs/cgroup/memory.current", "0\n");
  // mkfifo and symlink create no parent directories, so the writes above, which make them, have to
  // come first.
  ASSERT_EQ(mkfifo((root + "/root/proc/meminfo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (root + "/root/sys/fs/cgroup/memory.max").c_str()), 0);
  EXPECT_EQ(listed(memoryLimitsNow(root + "/root")), "");
}

// A NUL ends the name the system sees: the path would name another file.
TEST_F(UntrustedFiles, APathWithANulNamesNoFile) {
  const std::string path = write("memory.max", "4096\n");
  // The plain path is read first, to show that the file exists and that the NUL alone makes the
  // next call fail.
  EXPECT_EQ(readKernelFile(path), std::optional<std::string>("4096\n"));
  // As a C string this path would end at the NUL and open memory.max again. The one-character
  // string is built by count because appending the literal "\0" would append nothing.
  EXPECT_EQ(readKernelFile(path + std::string(1, '\0') + "/../elsewhere"), std::nullopt);
}

TEST_F(UntrustedFiles, AFileLargerThanTheKernelWritesIsNoFile) {
  // Newlines add only blank lines after the valid one, so the two files below differ in nothing
  // but size.
  const std::string padding(kMaxKernelFileBytes, '\n');
  EXPECT_EQ(readMemAvailable(write("big", "MemAvailable: 1 kB\n" + padding)), std::nullopt);
  // The line is 19 bytes long and 20 are cut from the padding, so this file is one byte smaller
  // than kMaxKernelFileBytes, while the one above exceeds it by 19.
  EXPECT_EQ(readMemAvailable(write("fits", "MemAvailable: 1 kB\n" + padding.substr(20))),
            std::optional<std::uint64_t>(1024));
}

#if defined(__linux__)
// Called without a root, so the source is expected with the plain system path. The suite has a
// name of its own because gtest does not let a TEST share a suite with the MemoryLimitsNow
// fixture.
TEST(MemoryLimitsNowOnThisSystem, BeginsWithMemAvailable) {
  const std::vector<memoryLimit> limits = memoryLimitsNow();
  // Has to be an ASSERT, which leaves the test, since the next lines read the first element.
  ASSERT_FALSE(limits.empty());
  EXPECT_EQ(limits[0].source, "MemAvailable in /proc/meminfo");
  EXPECT_GT(limits[0].bytes, 0u);
}
#endif

}  // namespace
