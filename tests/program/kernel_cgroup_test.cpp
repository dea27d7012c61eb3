// The memory check against the real kernel: memory cgroups of the test's
// own with real limits, the built program started inside them, and its
// refusal held to the kernel's own counters. Where this process can make
// no child memory cgroup (not the superuser, a read-only or absent
// hierarchy, v2 without the memory controller delegated, a system without
// cgroups), each test skips, saying why.
//
// Every run is capped at 1 GiB of address space as well: the memory check
// comes before any allocation, so the cap changes no refusal, but should
// the memory check be broken the run stops at its first allocation instead of
// prefaulting gigabytes. No test asks for more than a few hundred MiB.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/magic.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "address_space.h"
#include "file_text.h"
#include "full_size_need.h"
#include "limits/kernelText.h"
#include "memory_holder.h"
#include "program_run.h"
#include "refusal_pattern.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// How far the program's figure may be from the counters the test reads
// after it: the program's own pages when it read them, the charges the
// kernel batches per CPU, memory.stat figures flushed now and then.
constexpr std::uint64_t kTolerance = 16 * kMiB;
constexpr rlim_t kCap = rlim_t{1} << 30;

// One cgroup version's files, and where in it the test makes its cgroups.
struct hierarchy {
  int version;
  std::string directory;   // the test's cgroups are made below it
  std::string mountPoint;  // of the mount it is found through
  const char* limitFile() const { return version == 2 ? "memory.max" : "memory.limit_in_bytes"; }
  const char* usageFile() const {
    return version == 2 ? "memory.current" : "memory.usage_in_bytes";
  }
  const char* cacheKey() const { return version == 2 ? "inactive_file" : "total_inactive_file"; }
};

// Where the test makes its cgroups of `version`, found plainly, not by the
// readers under test: this process's cgroup directory (the path
// /proc/self/cgroup gives, below the first mount of that version whose
// root is at or above it, confirmed by the kernel listing this process in
// its cgroup.procs), for v2 the nearest one up from it that delegates
// memory. Or why there is none.
struct testHierarchy {
  std::optional<hierarchy> found;
  std::string why;
};

bool hasItem(std::string_view list, std::string_view item) {
  const std::vector<std::string_view> items = spans::splitAt(list, ',');
  return std::find(items.begin(), items.end(), item) != items.end();
}

testHierarchy findTestHierarchy(int version) {
#if !defined(__linux__)
  return {std::nullopt, "memory cgroups are Linux's; this system has none"};
#endif
  const std::string name = version == 2 ? "cgroup v2" : "cgroup v1 memory controller";
  const std::optional<std::string> cgroups = fileText("/proc/self/cgroup");
  const std::optional<std::string> mounts = fileText("/proc/self/mountinfo");
  if (!cgroups || !mounts) return {std::nullopt, "no /proc/self/cgroup or mountinfo: no cgroups"};
  std::optional<std::string> path;
  for (std::string_view line : spans::splitAt(*cgroups, '\n')) {
    const std::vector<std::string_view> f = spans::splitAt(line, ':');
    if (f.size() < 3) continue;
    if (version == 2 ? f[0] == "0" && f[1].empty() : hasItem(f[1], "memory")) {
      path = std::string(line.substr(f[0].size() + f[1].size() + 2));
    }
  }
  if (!path) return {std::nullopt, "this process is in no " + name};
  // The first mount of that version whose root is the cgroup path or above
  // it: the directory is its mount point and the rest of the path.
  const std::string full = *path == "/" ? "" : *path;
  std::optional<std::string> found;
  std::size_t rootSize = 0;
  for (std::string_view line : spans::splitAt(*mounts, '\n')) {
    const std::vector<std::string_view> f = spans::splitAt(line, ' ');
    const auto dash = std::find(f.begin(), f.end(), "-");
    if (f.size() < 5 || f.end() - dash < 4 || found) continue;
    const bool matches =
        version == 2 ? dash[1] == "cgroup2" : dash[1] == "cgroup" && hasItem(dash[3], "memory");
    const std::string root = f[3] == "/" ? "" : std::string(f[3]);
    if (matches && full.compare(0, root.size(), root) == 0 &&
        (full.size() == root.size() || full[root.size()] == '/')) {
      found = std::string(f[4]) + full.substr(root.size());
      rootSize = root.size();
    }
  }
  if (!found) return {std::nullopt, "no " + name + " mounted here shows " + *path};
  const std::string directory = *found;
  const std::string self = std::to_string(getpid());
  bool listed = false;
  const std::string procs = fileText(directory + "/cgroup.procs").value_or("");
  for (std::string_view pid : spans::splitAt(procs, '\n')) listed = listed || pid == self;
  if (!listed) return {std::nullopt, directory + "/cgroup.procs does not list this process"};
  const std::string point = directory.substr(0, directory.size() - (full.size() - rootSize));
  if (version == 1) return {hierarchy{version, directory, point}, ""};
  // v2 puts processes only in leaves, so this process's own cgroup
  // delegates nothing unless it is the hierarchy's top: the nearest cgroup
  // from it up to the mount point that has memory in its
  // cgroup.subtree_control, and is writable, takes the test's cgroups.
  for (std::string at = directory;; at.erase(at.rfind('/'))) {
    std::string delegated = fileText(at + "/cgroup.subtree_control").value_or("");
    std::replace(delegated.begin(), delegated.end(), ' ', ',');
    std::replace(delegated.begin(), delegated.end(), '\n', ',');
    if (hasItem(delegated, "memory") && access(at.c_str(), W_OK) == 0) {
      return {hierarchy{version, at, point}, ""};
    }
    if (at.size() <= point.size()) break;
  }
  return {std::nullopt, "memory is in no writable cgroup.subtree_control from " + directory +
                            " up to " + point + ": not delegated here"};
}

// Whether `pid` is a child of this process, by its /proc/<pid>/stat.
bool isOwnChild(pid_t pid) {
  const std::string stat = fileText("/proc/" + std::to_string(pid) + "/stat").value_or("");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  unsigned long parent = 0;
  char state = 0;
  return std::sscanf(stat.c_str() + close + 1, " %c %lu", &state, &parent) == 2 &&
         parent == static_cast<unsigned long>(getpid());
}

// A memory cgroup the test made, removed when the record goes, failed
// test or not: the test's children still in it killed and waited for
// first.
class ScratchCgroup {
 public:
  ScratchCgroup(const std::string& parent, const std::string& name) : path_(parent + "/" + name) {
    if (mkdir(path_.c_str(), 0755) != 0) {
      error_ = "cannot make a cgroup at " + path_ + ": " + std::strerror(errno);
      path_.clear();
    }
  }
  ~ScratchCgroup() {
    if (path_.empty()) return;
    for (int attempt = 0; attempt < 250; ++attempt) {
      for (std::string_view pid : spans::splitAt(fileText(procs()).value_or(""), '\n')) {
        const std::optional<std::uint64_t> id = spans::parseKernelNumber(pid);
        if (!id || !isOwnChild(static_cast<pid_t>(*id))) continue;
        kill(static_cast<pid_t>(*id), SIGKILL);
        waitpid(static_cast<pid_t>(*id), nullptr, 0);
      }
      if (rmdir(path_.c_str()) == 0 || errno == ENOENT) return;
      usleep(20000);
    }
    ADD_FAILURE() << "cannot remove the cgroup " << path_ << ": " << std::strerror(errno);
  }
  ScratchCgroup(const ScratchCgroup&) = delete;
  ScratchCgroup& operator=(const ScratchCgroup&) = delete;

  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }
  std::string procs() const { return path_ + "/cgroup.procs"; }
  // Writes one of its files, as a shell's echo would.
  bool set(const char* file, const std::string& value) const {
    const int fd = open((path_ + "/" + file).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written =
        write(fd, value.data(), value.size()) == static_cast<ssize_t>(value.size());
    return close(fd) == 0 && written;
  }
  std::optional<std::uint64_t> number(const char* file) const {
    const std::optional<std::string> text = fileText(path_ + "/" + file);
    return text ? spans::parseKernelNumber(*text) : std::nullopt;
  }
  std::optional<std::uint64_t> stat(const char* key) const {
    const std::optional<std::string> text = fileText(path_ + "/memory.stat");
    return text ? spans::memoryStatNumber(*text, key) : std::nullopt;
  }

 private:
  std::string path_;
  std::string error_;
};

// The refusal's figure and the limit it names, or nothing where the line is
// another.
struct refusal {
  std::uint64_t room;
  std::string name;
};

std::optional<refusal> refusalIn(const std::string& err) {
  static const std::regex line(
      "temperature-spans: cannot allocate the temperature and result arrays: " +
      std::to_string(kFullSizeNeed) + " bytes needed, ([0-9]+) available \\((.*)\\)\n");
  std::smatch m;
  if (!std::regex_match(err, m, line)) return std::nullopt;
  return refusal{std::stoull(m[1].str()), m[2].str()};
}

// The room the kernel's counters give a cgroup now: `limitFile` less the
// usage, of which the inactive file cache is free, as the kernel reclaims
// it before it fails a charge. Nothing where a counter cannot be read.
std::optional<std::uint64_t> kernelRoom(const ScratchCgroup& c, const hierarchy& h,
                                        const char* limitFile) {
  const std::optional<std::uint64_t> limit = c.number(limitFile);
  const std::optional<std::uint64_t> usage = c.number(h.usageFile());
  const std::uint64_t cache = c.stat(h.cacheKey()).value_or(0);
  if (!limit || !usage) return std::nullopt;
  const std::uint64_t used = *usage > cache ? *usage - cache : 0;
  return used >= *limit ? 0 : *limit - used;
}

std::string versionName(const testing::TestParamInfo<int>& info) {
  return "V" + std::to_string(info.param);
}

// The scratch cgroups' names: the prefix, the test's name, "-" and the
// test process's pid.
constexpr char kScratchPrefix[] = "spans-kernel-";

// Scratch cgroups a test process killed before its cleanup left in
// `directory`: those whose pid is no process now and that hold none.
void removeLeftBehind(const std::string& directory) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.rfind(kScratchPrefix, 0) != 0 || name.rfind('-') == std::string::npos) continue;
    const std::optional<std::uint64_t> pid =
        spans::parseKernelDecimal(std::string_view(name).substr(name.rfind('-') + 1));
    if (!pid || kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = directory + "/" + name;
    (void)rmdir((path + "/child").c_str());
    (void)rmdir(path.c_str());
  }
  closedir(listing);
}

// Each test in a cgroup of its own, below hierarchy::directory.
class CgroupTest : public testing::Test {
 protected:
  void start(int version) {
    const testHierarchy where = findTestHierarchy(version);
    if (!where.found) GTEST_SKIP() << where.why;
    // The program names the first limit that is short: where the machine's
    // own (installed, available) already is, no cgroup's line can show.
    if (const auto shortfall = fullSizeShortfall()) GTEST_SKIP() << why(*shortfall);
    h = *where.found;
    removeLeftBehind(h.directory);
    std::string name = std::string(kScratchPrefix) +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                       std::to_string(getpid());
    std::replace(name.begin(), name.end(), '/', '-');
    top.emplace(h.directory, name);
    if (top->path().empty()) GTEST_SKIP() << top->error();
    if (access((top->path() + "/" + h.limitFile()).c_str(), W_OK) != 0) {
      GTEST_SKIP() << top->path() << " has no writable " << h.limitFile();
    }
  }
  void TearDown() override { top.reset(); }

  // The program started in `cgroup`, under the cap, after `beforeExec`
  // (Launch) where given.
  static Outcome runIn(const ScratchCgroup& cgroup,
                       std::function<std::string()> beforeExec = nullptr) {
    Launch launch;
    launch.addressSpaceCap = kCap;
    launch.cgroupProcs = cgroup.procs();
    launch.beforeExec = std::move(beforeExec);
    return runProgram(launch);
  }

  // The run refused naming `name`, its figure within kTolerance of `room`.
  static void expectRoom(const Outcome& run, const std::string& name,
                         std::optional<std::uint64_t> room) {
    expectRefusal(run);
    const std::optional<refusal> r = refusalIn(run.err);
    ASSERT_TRUE(r) << run.err;
    EXPECT_EQ(r->name, name);
    ASSERT_TRUE(room) << "the kernel's counters cannot be read";
    const std::uint64_t gap = r->room > *room ? r->room - *room : *room - r->room;
    EXPECT_LE(gap, kTolerance) << "the program gives " << r->room << ", the kernel " << *room;
    std::printf("%s(the kernel's counters: %llu, %.2f MiB apart)\n", run.err.c_str(),
                static_cast<unsigned long long>(*room), static_cast<double>(gap) / kMiB);
  }

  hierarchy h{};
  std::optional<ScratchCgroup> top;
};

class KernelCgroup : public CgroupTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override { start(GetParam()); }
};

TEST_P(KernelCgroup, RefusesUnderALimitOnItsOwnCgroup) {
  ASSERT_TRUE(top->set(h.limitFile(), std::to_string(256 * kMiB)));
  const Outcome run = runIn(*top);
  expectRoom(run, "the cgroup memory limit of " + top->path(), kernelRoom(*top, h, h.limitFile()));
}

// v1 says so in the child's hierarchical_memory_limit, v2 only in the
// parent's own file.
TEST_P(KernelCgroup, RefusesUnderALimitOnItsParentOnly) {
  ASSERT_TRUE(top->set(h.limitFile(), std::to_string(256 * kMiB)));
  if (h.version == 2) {
    ASSERT_TRUE(top->set("cgroup.subtree_control", "+memory"));
  }
  ScratchCgroup child(top->path(), "child");
  ASSERT_FALSE(child.path().empty()) << child.error();
  const Outcome run = runIn(child);
  expectRoom(run,
             h.version == 2 ? "the cgroup memory limit of " + top->path()
                            : "the cgroup hierarchical_memory_limit of " + child.path(),
             kernelRoom(*top, h, h.limitFile()));
}

TEST_P(KernelCgroup, RefusesWhenAnotherProcessInItHoldsMemory) {
  const std::uint64_t limit = 512 * kMiB;
  const std::uint64_t held = 256 * kMiB;
  ASSERT_TRUE(top->set(h.limitFile(), std::to_string(limit)));
  MemoryHolder holder(held, top->procs());
  ASSERT_TRUE(holder.holding()) << "could not hold " << held << " bytes in " << top->path();
  const Outcome run = runIn(*top);
  const std::optional<std::uint64_t> room = kernelRoom(*top, h, h.limitFile());
  expectRoom(run, "the cgroup memory limit of " + top->path(), room);
  EXPECT_LE(room.value_or(limit), limit - held) << "the held memory is not charged here";
}

// A file written from inside the cgroup leaves its pages there as page
// cache, which the kernel reclaims before it refuses a charge: room.
TEST_P(KernelCgroup, CountsInactiveFileCacheAsRoom) {
  const std::uint64_t limit = 256 * kMiB;
  const std::uint64_t written = 128 * kMiB;
  // Beside the test executable, on the file system the build is on.
  char self[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  const std::string exe(self, static_cast<std::size_t>(length));
  const std::string file =
      exe.substr(0, exe.rfind('/')) + "/spans-kernel-cache-" + std::to_string(getpid());
#if defined(__linux__)
  struct statfs where {};
  ASSERT_EQ(statfs(exe.c_str(), &where), 0);
  const auto type = static_cast<std::uint32_t>(where.f_type);
  if (type == std::uint32_t{TMPFS_MAGIC} || type == std::uint32_t{RAMFS_MAGIC}) {
    GTEST_SKIP() << "the build is on tmpfs or ramfs, whose pages are no reclaimable file cache";
  }
#endif
  ASSERT_TRUE(top->set(h.limitFile(), std::to_string(limit)));
  struct removed {
    std::string path;
    ~removed() { unlink(path.c_str()); }
  } cleanup{file};
  const pid_t writer = fork();
  if (writer == 0) {
    if (!joinCgroup(top->procs())) _exit(1);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) _exit(2);
    static char chunk[1 << 20];
    std::memset(chunk, 7, sizeof chunk);
    for (std::uint64_t done = 0; done < written; done += sizeof chunk) {
      if (write(fd, chunk, sizeof chunk) != static_cast<ssize_t>(sizeof chunk)) _exit(3);
    }
    _exit(fsync(fd) == 0 && close(fd) == 0 ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status);
  const std::uint64_t cache = top->stat(h.cacheKey()).value_or(0);
  // With at least three quarters of it kept as cache, counting the cache as
  // room leaves more than limit - written / 2 whatever else the cgroup
  // holds (the program itself, a few MiB); counting it as used leaves less.
  if (cache < written / 4 * 3) {
    GTEST_SKIP() << "the kernel keeps only " << cache << " of the " << written
                 << " bytes written as inactive file cache here";
  }
  const Outcome run = runIn(*top);
  const std::optional<std::uint64_t> room = kernelRoom(*top, h, h.limitFile());
  expectRoom(run, "the cgroup memory limit of " + top->path(), room);
  const std::optional<refusal> r = refusalIn(run.err);
  if (r) {
    EXPECT_GT(r->room, limit - written / 2) << "the " << cache << " bytes of cache count as used";
  }
}

// Enough room under the cgroup's limit: the run passes the memory check
// and starts, and the address-space cap stops it at its first array.
TEST_P(KernelCgroup, StartsWhereTheLimitLeavesEnoughRoom) {
  if (const auto beyond = fullSizeBeyondAddressSpace()) GTEST_SKIP() << *beyond;
  if (const char* why = addressSpaceCapUnsupported()) GTEST_SKIP() << why;
  // start() has skipped where the machine's own memory refuses a full run.
  const std::uint64_t limit = 20 * 1024 * kMiB;
  ASSERT_TRUE(top->set(h.limitFile(), std::to_string(limit)));
  const std::optional<std::uint64_t> room = kernelRoom(*top, h, h.limitFile());
  ASSERT_TRUE(room && *room >= kFullSizeNeed) << "the kernel leaves " << room.value_or(0);
  checked("a " + std::to_string(limit) + "-byte limit leaves " + std::to_string(*room) +
          " bytes; the 1 GiB address space stops the run");
  const Outcome run = runIn(*top);
  expectRefusal(run);
  // Memory taken elsewhere since the memory check above refuses by another limit.
  const std::optional<refusal> moved = refusalIn(run.err);
  if (moved && moved->name.find(top->path()) == std::string::npos) {
    GTEST_SKIP() << "the machine's memory fell meanwhile: " << run.err;
  }
  EXPECT_EQ(run.err, unallocated("the temperature array"));
}

// What a container runtime that gives a container its own cgroup alone
// makes, in a mount namespace of the started process's own: `cgroup`
// bound onto itself, then the hierarchy's mount at `mountPoint` made
// read-only, the bind staying writable. "" or the call refused, and why.
std::string bindCgroupOntoItself(const std::string& cgroup, const std::string& mountPoint) {
#if defined(__linux__)
  const auto refused = [](const std::string& call) {
    return call + " refused: " + std::strerror(errno) + "\n";
  };
  if (unshare(CLONE_NEWNS) != 0) return refused("unshare(CLONE_NEWNS)");
  // Private first, so that nothing made here reaches the test's own mounts.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return refused("making the mounts private");
  }
  if (mount(cgroup.c_str(), cgroup.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    return refused("binding " + cgroup + " onto itself");
  }
  // A bind remount changes this mount's flags alone; those it has stay.
  struct statvfs fs {};
  if (statvfs(mountPoint.c_str(), &fs) != 0) return refused("statvfs of " + mountPoint);
  unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
  using flagPair = std::pair<unsigned long, unsigned long>;  // statvfs's, mount's
  for (const auto& [kept, flag] :
       {flagPair{ST_NOSUID, MS_NOSUID}, flagPair{ST_NODEV, MS_NODEV},
        flagPair{ST_NOEXEC, MS_NOEXEC}, flagPair{ST_NOATIME, MS_NOATIME},
        flagPair{ST_NODIRATIME, MS_NODIRATIME}, flagPair{ST_RELATIME, MS_RELATIME}}) {
    if ((fs.f_flag & kept) != 0) flags |= flag;
  }
  if (mount(nullptr, mountPoint.c_str(), nullptr, flags, nullptr) != 0) {
    return refused("remounting " + mountPoint + " read-only");
  }
  return "";
#else
  (void)cgroup;
  (void)mountPoint;
  return "mount namespaces are Linux's\n";
#endif
}

// The program's cgroup bound onto itself on a read-only hierarchy: the
// limit on it is seen through the bind, and the run refused at once.
TEST_P(KernelCgroup, RefusesInItsCgroupBoundOntoItself) {
  ASSERT_TRUE(top->set(h.limitFile(), std::to_string(256 * kMiB)));
  const std::string cgroup = top->path();
  const std::string point = h.mountPoint;
  const Outcome run =
      runIn(*top, [&cgroup, &point] { return bindCgroupOntoItself(cgroup, point); });
  if (WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == kLaunchRefused) {
    GTEST_SKIP() << "no self-bound layout can be made here: " << run.err;
  }
  expectRoom(run, "the cgroup memory limit of " + top->path(), kernelRoom(*top, h, h.limitFile()));
}

INSTANTIATE_TEST_SUITE_P(Versions, KernelCgroup, testing::Values(1, 2), versionName);

// Above memory.high the kernel throttles the cgroup hard: v2 only.
class KernelCgroupV2 : public CgroupTest {
 protected:
  void SetUp() override { start(2); }
};

TEST_F(KernelCgroupV2, RefusesUnderMemoryHigh) {
  ASSERT_TRUE(top->set("memory.high", std::to_string(256 * kMiB)));
  const Outcome run = runIn(*top);
  expectRoom(run, "the cgroup memory.high of " + top->path(), kernelRoom(*top, h, "memory.high"));
}

}  // namespace
