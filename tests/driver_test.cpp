#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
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

TEST_F(RunPhasesDeathTest, DisagreeingPassesExitWith4AfterTheThirdLine) {
  const spanPasses sabotaged[] = {{temperatureUnoptimized, stackedOneOff},
                                  {backwardOneOff, temperatureOptimized}};
  for (const spanPasses& passes : sabotaged) {
    HeldArrays held(4000);
    // Each child writes at the shared file offset: start it afresh.
    ASSERT_EQ(ftruncate(fileno(out), 0), 0);
    ASSERT_EQ(lseek(fileno(out), 0, SEEK_SET), 0);
    EXPECT_EXIT(runPhases(held.arrays, out, passes), testing::ExitedWithCode(4),
                "^temperature-spans: the two passes disagree \\(checksums [0-9]+ and [0-9]+\\)\n$");
    const std::string text = flushedText(out);
    EXPECT_TRUE(std::regex_match(text, kReportLines)) << text;
  }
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

TEST(MemoryCheck, FindsNoShortfallForASmallRunAndPhysicalMemoryForAnImpossibleOne) {
  EXPECT_EQ(memoryShortfall(runBytesNeeded(1000)), std::nullopt);
  const std::optional<memoryLimit> impossible = memoryShortfall(std::uint64_t{1} << 62);
  ASSERT_TRUE(impossible.has_value());
  EXPECT_EQ(impossible->source, "physical memory");
}

}  // namespace
