#include "driver/phases.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "heldArrays.h"
#include "passes/temperature.h"
#include "report_format.h"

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

}  // namespace
