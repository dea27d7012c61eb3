// What listing the memory cgroup directories costs on the deepest path the
// kernel writes (4 KiB, 2047 levels) under hundreds of mounts, as a
// delegated cgroup namespace may show, on a path long in bytes but of
// moderate depth under thousands of stacked mounts (where a mount line that
// meets a listed directory must skip its ancestors in one step), and on an
// ordinary session's path; and the whole memoryLimitsNow on the deep
// fixture. The fixture files are written once, outside the timed loop; each
// iteration reads and parses both files, as the memory check does.

#include <benchmark/benchmark.h>

#include <string>

#include "fixture_files.h"
#include "limits/cgroupDirectories.h"
#include "limits/memoryRoom.h"

namespace {

std::string mountLines(int count, const std::string& point) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    lines += std::to_string(100 + i) + " 1 0:26 / " + point + " rw shared:9 - cgroup2 cgroup2 rw\n";
  }
  return lines;
}

void BM_CgroupListing(benchmark::State& state, const std::string& cgroup,
                      const std::string& mountinfo) {
  const scratchDirectory scratch("spans-listing");
  if (scratch.path.empty()) {
    state.SkipWithError("no scratch directory");
    return;
  }
  const std::string& root = scratch.path;
  const std::string cgroupPath = writeBelow(root, "cgroup", "0::" + cgroup + "\n");
  const std::string mountinfoPath = writeBelow(root, "mountinfo", mountinfo);
  std::size_t listed = 0;
  for (auto _ : state) {
    listed = memoryCgroupDirectories(cgroupPath, mountinfoPath).size();
    benchmark::DoNotOptimize(listed);
  }
  state.counters["directories"] = static_cast<double>(listed);
}

std::string repeatedComponent(const std::string& component, int times) {
  std::string path;
  for (int i = 0; i < times; ++i) path += "/" + component;
  return path;
}

std::string deepPath() { return repeatedComponent("a", 2047); }

std::string distinctMountPoints(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += mountLines(1, "/m" + std::to_string(i));
  return lines;
}

// memoryLimitsNow on a root holding meminfo, the cgroup and mountinfo
// files, and a limit one level below the first mount point.
void BM_MemoryLimitsNow(benchmark::State& state, const std::string& cgroup,
                        const std::string& mountinfo) {
  const scratchDirectory scratch("spans-limits");
  if (scratch.path.empty()) {
    state.SkipWithError("no scratch directory");
    return;
  }
  const std::string& root = scratch.path;
  writeBelow(root, "proc/meminfo", "MemAvailable: 20971520 kB\n");
  writeBelow(root, "proc/self/cgroup", "0::" + cgroup + "\n");
  writeBelow(root, "proc/self/mountinfo", mountinfo);
  writeBelow(root, "sys/fs/cgroup/a/memory.max", "1073741824\n");
  writeBelow(root, "sys/fs/cgroup/a/memory.current", "0\n");
  std::size_t limits = 0;
  for (auto _ : state) {
    limits = memoryLimitsNow(root).size();
    benchmark::DoNotOptimize(limits);
  }
  state.counters["limits"] = static_cast<double>(limits);
}

BENCHMARK_CAPTURE(BM_CgroupListing, Deep4KiBUnder300StackedMounts, deepPath(),
                  mountLines(300, "/sys/fs/cgroup"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CgroupListing, Deep4KiBUnder300StackedAnd100DistinctMounts, deepPath(),
                  mountLines(300, "/sys/fs/cgroup") + distinctMountPoints(100))
    ->Unit(benchmark::kMillisecond);
// 200 components of 19 bytes: 4000 bytes at depth 200.
BENCHMARK_CAPTURE(BM_CgroupListing, Long200LevelPathUnder2000StackedMounts,
                  repeatedComponent("abcdefghijklmnopqrs", 200), mountLines(2000, "/sys/fs/cgroup"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CgroupListing, SessionPathOneMount,
                  std::string("/user.slice/user-1000.slice/user@1000.service/app.slice/x.scope"),
                  mountLines(1, "/sys/fs/cgroup"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryLimitsNow, Deep4KiBUnder300StackedAnd100DistinctMounts, deepPath(),
                  mountLines(300, "/sys/fs/cgroup") + distinctMountPoints(100))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
