#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "driver/arrays.h"
#include "driver/memoryCheck.h"
#include "driver/phases.h"
#include "memory/bigBlock.h"
#include "report_format.h"
#include "sanitizers.h"
#include "spans/temperature.h"

namespace {

// Reads what has reached the file itself, not what sits in the stream's
// buffer: only flushed output counts.
std::string flushedText(std::FILE* file) {
  std::string text;
  char chunk[256];
  off_t offset = 0;
  for (ssize_t got; (got = pread(fileno(file), chunk, sizeof chunk, offset)) > 0; offset += got) {
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

// Owns the arrays of one test, so a failed assertion does not leak them.
struct HeldArrays {
  explicit HeldArrays(std::int32_t n) : arrays(allocateArrays(n)) {}
  ~HeldArrays() { releaseArrays(arrays); }
  HeldArrays(const HeldArrays&) = delete;
  HeldArrays& operator=(const HeldArrays&) = delete;
  spanArrays arrays;
};

class RunPhases : public testing::Test {
 protected:
  void SetUp() override {
    out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // A large full buffer: without explicit flushes nothing would reach the file.
    ASSERT_EQ(std::setvbuf(out, buffer, _IOFBF, sizeof buffer), 0);
  }
  void TearDown() override {
    if (out != nullptr) std::fclose(out);
  }
  std::FILE* out = nullptr;
  char buffer[1 << 16];
};

TEST_F(RunPhases, ReportsThreeFlushedLinesInOrder) {
  HeldArrays held(5000);
  runPhases(held.arrays, out);
  const std::string text = flushedText(out);
  EXPECT_TRUE(std::regex_match(text, kReportLines)) << text;
}

TEST_F(RunPhases, LeavesTheSpanCountsOfFreshInput) {
  const std::int32_t n = 20000;
  HeldArrays held(n);
  runPhases(held.arrays, out);
  std::vector<std::int32_t> expected(n);
  temperatureUnoptimized(held.arrays.arr, n, expected.data());
  for (std::int32_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ASSERT_GE(held.arrays.arr[k], 1);
    ASSERT_LE(held.arrays.arr[k], 120);
    ASSERT_EQ(held.arrays.result[k], expected[k]) << "index " << i;
  }
}

TEST_F(RunPhases, EmptyArraysStillReportEveryPhase) {
  HeldArrays held(0);
  runPhases(held.arrays, out);
  EXPECT_TRUE(std::regex_match(flushedText(out), kReportLines));
}

// Passes that note what the report held when they ran, so a driver that
// skips a pass, runs one twice, or runs it under the other's label shows.
std::FILE* gReport = nullptr;
std::vector<std::string> gBackwardSaw;
std::vector<std::string> gStackedSaw;

void recordingBackward(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  gBackwardSaw.push_back(flushedText(gReport));
  temperatureUnoptimized(arr, n, result);
}
void recordingStacked(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  gStackedSaw.push_back(flushedText(gReport));
  temperatureOptimized(arr, n, result);
}

TEST_F(RunPhases, RunsEachPassOnceUnderItsOwnLabel) {
  HeldArrays held(3000);
  gReport = out;
  gBackwardSaw.clear();
  gStackedSaw.clear();
  runPhases(held.arrays, out, spanPasses{recordingBackward, recordingStacked});
  const std::regex first("Potrebno za ulaz: [0-9.]+s\n");
  const std::regex firstTwo("Potrebno za ulaz: [0-9.]+s\nNeoptimizovano vrijeme: [0-9.]+s\n");
  ASSERT_EQ(gBackwardSaw.size(), 1u);
  ASSERT_EQ(gStackedSaw.size(), 1u);
  EXPECT_TRUE(std::regex_match(gBackwardSaw[0], first)) << gBackwardSaw[0];
  EXPECT_TRUE(std::regex_match(gStackedSaw[0], firstTwo)) << gStackedSaw[0];
  EXPECT_TRUE(std::regex_match(flushedText(out), kReportLines));
}

using RunPhasesDeathTest = RunPhases;

void stackedOneOff(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  temperatureOptimized(arr, n, result);
  result[n / 2] += 1;
}
void backwardOneOff(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  temperatureUnoptimized(arr, n, result);
  result[n - 1] -= 1;
}
// Passes that leave elements unwritten: the result array still holds what
// was there before, which for the stack pass is the backward scan's answer.
void writesNothing(const std::int32_t*, std::int32_t, std::int32_t*) {}
void stackedFirstHalfOnly(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  temperatureOptimized(arr, n / 2, result);
}

struct WrongPasses {
  const char* name;
  spanPasses passes;
};

const WrongPasses kWrongPasses[] = {
    {"StackedOneOff", {temperatureUnoptimized, stackedOneOff}},
    {"BackwardOneOff", {backwardOneOff, temperatureOptimized}},
    {"StackedWritesNothing", {temperatureUnoptimized, writesNothing}},
    {"StackedWritesHalf", {temperatureUnoptimized, stackedFirstHalfOnly}},
    {"BackwardWritesNothing", {writesNothing, temperatureOptimized}},
};

TEST_F(RunPhasesDeathTest, AWrongOrIncompletePassExitsWith4AfterTheThirdLine) {
  for (const WrongPasses& wrong : kWrongPasses) {
    SCOPED_TRACE(wrong.name);
    HeldArrays held(4000);
    // Each child writes at the shared file offset: start it afresh.
    ASSERT_EQ(ftruncate(fileno(out), 0), 0);
    ASSERT_EQ(lseek(fileno(out), 0, SEEK_SET), 0);
    EXPECT_EXIT(runPhases(held.arrays, out, wrong.passes), testing::ExitedWithCode(4),
                "^temperature-spans: the two passes disagree \\(checksums [0-9]+ and [0-9]+\\)\n$");
    const std::string text = flushedText(out);
    EXPECT_TRUE(std::regex_match(text, kReportLines)) << text;
  }
}

// Each phase's figure covers the phase itself: a pass that takes at least
// 50 ms must be reported as taking at least that.
void backwardSlow(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  temperatureUnoptimized(arr, n, result);
}
void stackedSlow(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  temperatureOptimized(arr, n, result);
}

TEST_F(RunPhases, EachFigureCoversItsPhase) {
  HeldArrays held(1000);
  runPhases(held.arrays, out, spanPasses{backwardSlow, stackedSlow});
  const std::string text = flushedText(out);
  std::smatch figures;
  ASSERT_TRUE(std::regex_match(text, figures,
                               std::regex("Potrebno za ulaz: ([0-9.]+)s\n"
                                          "Neoptimizovano vrijeme: ([0-9.]+)s\n"
                                          "Optimizovano vrijeme: ([0-9.]+)s\n")))
      << text;
  EXPECT_GE(std::stod(figures[2]), 0.05) << text;
  EXPECT_GE(std::stod(figures[3]), 0.05) << text;
}

void backwardAnnounced(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  std::fputs("the backward pass ran\n", stderr);
  temperatureUnoptimized(arr, n, result);
}

TEST(RunPhasesReportDeathTest, ALostLineEndsTheRunAtOnceWithStatus1) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full on this system";
  HeldArrays held(1000);
  // Nothing after the first line's failure runs: the pass would say so.
  EXPECT_EXIT(runPhases(held.arrays, full, spanPasses{backwardAnnounced, temperatureOptimized}),
              testing::ExitedWithCode(1),
              "^temperature-spans: cannot write the report: No space left on device\n$");
  std::fclose(full);
}

TEST(AllocateArrays, GivesTwoSeparateWritableArraysOfN) {
  const std::int32_t n = 3000;
  HeldArrays held(n);
  const spanArrays& arrays = held.arrays;
  ASSERT_NE(arrays.arr, nullptr);
  ASSERT_NE(arrays.result, nullptr);
  EXPECT_EQ(arrays.n, n);
  for (std::int32_t i = 0; i < n; ++i) {
    arrays.arr[static_cast<std::size_t>(i)] = 1;
    arrays.result[static_cast<std::size_t>(i)] = 2;
  }
  EXPECT_EQ(arrays.arr[n - 1], 1);
  EXPECT_EQ(arrays.result[0], 2);
}

TEST(AllocateArrays, CommitsEveryPageOfBothArrays) {
  // Large enough for fresh, huge-page-aligned blocks that nothing but the
  // commit can have backed.
  const std::size_t bytes = 5 * kHugePageBytes + 3 * 4096 + 8;
  const auto n = static_cast<std::int32_t>(bytes / sizeof(std::int32_t));
  HeldArrays held(n);
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (std::int32_t* block : {held.arrays.arr, held.arrays.result}) {
    // mincore wants a page-aligned start; the array's own first page counts.
    const auto start = reinterpret_cast<std::uintptr_t>(block) / page * page;
    const std::size_t length = reinterpret_cast<std::uintptr_t>(block) + bytes - start;
    std::vector<unsigned char> resident((length + page - 1) / page);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(start), length, resident.data()), 0);
    std::size_t missing = 0;
    for (unsigned char r : resident) missing += (r & 1u) == 0;
    EXPECT_EQ(missing, 0u) << "of " << resident.size() << " pages";
  }
}

TEST(MemoryCheck, TheRunNeedsBothArraysAndTheMargin) {
  EXPECT_EQ(runBytesNeeded(kElementCount), 17179869176u + kRunMarginBytes);
  EXPECT_EQ(runBytesNeeded(0), kRunMarginBytes);
}

// The decision on fixed limits: the machine's own have no say.
struct ShortfallCase {
  const char* name;
  std::vector<memoryLimit> limits;
  const char* refusal;  // nullptr: the run may go ahead
};

const std::uint64_t kNeeded = 17448304632u;  // runBytesNeeded(kElementCount)
const memoryLimit kPhysicalRoom{25271644160u, "physical memory"};
const memoryLimit kAvailableRoom{24000000000u, "MemAvailable in /proc/meminfo"};
const memoryLimit kCgroupRoom{20000000000u, "the cgroup memory limit of /sys/fs/cgroup/a"};

const ShortfallCase kShortfallCases[] = {
    {"AllRoomy", {kPhysicalRoom, kAvailableRoom, kCgroupRoom}, nullptr},
    {"NothingReadable", {}, nullptr},
    {"ExactFit", {{kNeeded, "physical memory"}, {kNeeded, "MemAvailable in /proc/meminfo"}},
     nullptr},
    {"PhysicalShort",
     {{17179869184u, "physical memory"}, kAvailableRoom, kCgroupRoom},
     "temperature-spans: cannot allocate the temperature and result arrays: 17448304632 bytes "
     "needed, 17179869184 available (physical memory)\n"},
    {"AvailableShort",
     {kPhysicalRoom, {12884901888u, "MemAvailable in /proc/meminfo"}, kCgroupRoom},
     "temperature-spans: cannot allocate the temperature and result arrays: 17448304632 bytes "
     "needed, 12884901888 available (MemAvailable in /proc/meminfo)\n"},
    {"CgroupShort",
     {kPhysicalRoom, kAvailableRoom, {kNeeded - 1, "the cgroup memory limit of /sys/fs/cgroup/a"}},
     "temperature-spans: cannot allocate the temperature and result arrays: 17448304632 bytes "
     "needed, 17448304631 available (the cgroup memory limit of /sys/fs/cgroup/a)\n"},
    {"OuterCgroupShort",
     {kPhysicalRoom, kCgroupRoom, {0, "the cgroup memory limit of /sys/fs/cgroup"}},
     "temperature-spans: cannot allocate the temperature and result arrays: 17448304632 bytes "
     "needed, 0 available (the cgroup memory limit of /sys/fs/cgroup)\n"},
    {"FirstShortfallIsNamed",
     {{1000, "physical memory"}, {10, "MemAvailable in /proc/meminfo"}},
     "temperature-spans: cannot allocate the temperature and result arrays: 17448304632 bytes "
     "needed, 1000 available (physical memory)\n"},
};

class MemoryShortfall : public testing::TestWithParam<ShortfallCase> {};

TEST_P(MemoryShortfall, RefusesOnTheFirstLimitThatLeavesTooLittle) {
  const ShortfallCase& c = GetParam();
  ASSERT_EQ(runBytesNeeded(kElementCount), kNeeded);
  const std::optional<memoryLimit> shortfall = memoryShortfall(kNeeded, c.limits);
  if (c.refusal == nullptr) {
    EXPECT_EQ(shortfall, std::nullopt);
  } else {
    ASSERT_TRUE(shortfall.has_value());
    EXPECT_EQ(memoryRefusal(kNeeded, *shortfall), c.refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryShortfall, testing::ValuesIn(kShortfallCases),
                         [](const testing::TestParamInfo<ShortfallCase>& testInfo) {
                           return testInfo.param.name;
                         });

#if defined(__linux__)
TEST(MachineMemoryLimits, ChecksPhysicalMemoryFirstThenMemAvailable) {
  const std::vector<memoryLimit> limits = machineMemoryLimits();
  ASSERT_GE(limits.size(), 2u);
  EXPECT_EQ(limits[0].source, "physical memory");
  EXPECT_EQ(limits[1].source, "MemAvailable in /proc/meminfo");
  EXPECT_LE(limits[1].bytes, limits[0].bytes);
}
#endif

std::vector<memoryLimit> fakeShortfall() { return {{4096, "a fake limit"}}; }
std::vector<memoryLimit> noLimits() { return {}; }

// The address space a process may still take, with `spare` bytes more than
// it holds now. A death test's child caps itself with it.
void capAddressSpace(std::size_t spare) {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  const auto cap = static_cast<rlim_t>(pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + spare);
  const rlimit limit{cap, cap};
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
}

TEST(AllocateArraysDeathTest, AShortfallEndsTheRunBeforeAnythingIsAllocated) {
  if (SPANS_UNDER_ASAN) GTEST_SKIP() << "an address-space cap breaks AddressSanitizer";
  // Under a 64 MiB cap the full-size arrays cannot be allocated: any
  // allocation before the check would end with its own message instead.
  EXPECT_EXIT(
      {
        capAddressSpace(std::size_t{64} << 20);
        allocateArrays(kElementCount, fakeShortfall);
      },
      testing::ExitedWithCode(1),
      "^temperature-spans: cannot allocate the temperature and result arrays: 17448304632 bytes "
      "needed, 4096 available \\(a fake limit\\)\n$");
}

// A small n whose blocks are large enough to count: 128 MiB each.
constexpr std::int32_t kProbeN = std::int32_t{32} << 20;
constexpr std::size_t kProbeBytes = std::size_t{128} << 20;

TEST(AllocateArraysDeathTest, RefusesWhenTheStackBlockWouldNotFitBesideTheArrays) {
  if (SPANS_UNDER_ASAN) GTEST_SKIP() << "an address-space cap breaks AddressSanitizer";
  // Room for the two arrays and half of a third block.
  EXPECT_EXIT(
      {
        capAddressSpace(2 * kProbeBytes + kProbeBytes / 2);
        allocateArrays(kProbeN, noLimits);
        _exit(0);
      },
      testing::ExitedWithCode(1),
      "^temperature-spans: cannot allocate the stack block: 134217728 bytes\n$");
}

TEST(AllocateArraysDeathTest, AProbeThatFitsGivesItsBlockBack) {
  if (SPANS_UNDER_ASAN) GTEST_SKIP() << "an address-space cap breaks AddressSanitizer";
  // Room for the arrays and one more block of their size, not two: the
  // stack pass must still find its block after the probe took one. A first
  // round leaves behind what the commit threads keep (cached stacks, malloc
  // arenas), so that the cap counts only the blocks.
  EXPECT_EXIT(
      {
        releaseArrays(allocateArrays(kProbeN, noLimits));
        capAddressSpace(3 * kProbeBytes + kProbeBytes / 2);
        const spanArrays arrays = allocateArrays(kProbeN, noLimits);
        void* const stackBlock = allocateBlock(kProbeBytes);
        _exit(stackBlock != nullptr && arrays.arr != nullptr ? 0 : 20);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
