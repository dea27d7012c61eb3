#include "driver/phases.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "driver/checksum.h"
#include "flushed_text.h"
#include "full_device.h"
#include "held_arrays.h"
#include "input/temperatureRange.h"
#include "passes/temperature.h"
#include "report_format.h"
#include "report_streams.h"
#include "wrong_pass.h"

namespace {

using RunPhases = ReportStreams;

// The report's labels and figures are held to the README's sample output
// by tests/docs/docs_figures_test.cpp; here, that the run writes them as
// the formats say.

TEST_F(RunPhases, ReportsThreeFlushedLinesInOrderAndAgrees) {
  HeldArrays held(5000);
  const spans::runOutcome outcome = spans::runPhases(held.arrays, out);
  EXPECT_EQ(outcome.end, spans::runEnd::passesAgree);
  EXPECT_EQ(outcome.line, "");
  EXPECT_EQ(outcome.arrays.arr, held.arrays.arr);
  const std::string text = flushedText(out);
  EXPECT_TRUE(std::regex_match(text, kReportLines)) << text;
}

TEST_F(RunPhases, LeavesTheSpanCountsOfFreshInput) {
  const std::int32_t n = 20000;
  HeldArrays held(n);
  spans::runPhases(held.arrays, out);
  std::vector<std::int32_t> expected(n);
  temperatureUnoptimized(held.arrays.arr, n, expected.data());
  for (std::int32_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ASSERT_GE(held.arrays.arr[k], spans::kLowestTemperature);
    ASSERT_LE(held.arrays.arr[k], spans::kHighestTemperature);
    ASSERT_EQ(held.arrays.result[k], expected[k]) << "index " << i;
  }
}

// A new caller seeds rand() and runs the phases, in a fresh process where
// no fill has chosen its path: the input is what rand() gives after that
// seed, whatever generator the C library has.
TEST_F(RunPhases, FillsWhatRandGivesAfterTheCallersSeedAsTheFirstCall) {
#if defined(SPANS_TESTS_UNDER_EMULATOR)
  GTEST_SKIP() << "under a user-mode emulator a test cannot start its own binary again";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        constexpr std::int32_t n = 1000;
        HeldArrays held(n);
        std::srand(2147483647u);
        (void)spans::runPhases(held.arrays, out);
        std::srand(2147483647u);
        for (std::int32_t i = 0; i < n; ++i) {
          if (held.arrays.arr[i] != spans::temperatureOf(std::rand())) std::_Exit(1);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(RunPhases, EmptyArraysStillReportEveryPhase) {
  HeldArrays held(0);
  EXPECT_EQ(spans::runPhases(held.arrays, out).end, spans::runEnd::passesAgree);
  EXPECT_TRUE(std::regex_match(flushedText(out), kReportLines));
}

// Passes that note what the report held when they ran, so a driver that
// skips a pass, runs one twice, or runs it under the other's label shows.
std::FILE* gReport = nullptr;
std::vector<std::string> gBackwardScanSaw;
std::vector<std::string> gStackPassSaw;

void recordingBackwardScan(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  gBackwardScanSaw.push_back(flushedText(gReport));
  temperatureUnoptimized(arr, n, result);
}
void recordingStackPass(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  gStackPassSaw.push_back(flushedText(gReport));
  temperatureOptimized(arr, n, result);
}

TEST_F(RunPhases, RunsEachPassOnceUnderItsOwnLabel) {
  HeldArrays held(3000);
  gReport = out;
  gBackwardScanSaw.clear();
  gStackPassSaw.clear();
  const spans::runOutcome outcome = spans::runPhases(
      held.arrays, out, spans::spanPasses{recordingBackwardScan, recordingStackPass});
  EXPECT_EQ(outcome.end, spans::runEnd::passesAgree);
  const std::regex first(linePattern(spans::kInputLine));
  const std::regex firstTwo(linePattern(spans::kInputLine) + linePattern(spans::kBackwardScanLine));
  ASSERT_EQ(gBackwardScanSaw.size(), 1u);
  ASSERT_EQ(gStackPassSaw.size(), 1u);
  EXPECT_TRUE(std::regex_match(gBackwardScanSaw[0], first)) << gBackwardScanSaw[0];
  EXPECT_TRUE(std::regex_match(gStackPassSaw[0], firstTwo)) << gStackPassSaw[0];
  EXPECT_TRUE(std::regex_match(flushedText(out), kReportLines));
}

void backwardScanOneOff(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  temperatureUnoptimized(arr, n, result);
  result[n - 1] -= 1;
}
// Passes that leave elements unwritten: the result array still holds what
// was there before, which for the stack pass is the backward scan's answer.
void writesNothing(const std::int32_t*, std::int32_t, std::int32_t*) {}
void stackPassFirstHalfOnly(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  temperatureOptimized(arr, n / 2, result);
}

struct WrongPasses {
  const char* name;
  spans::spanPasses passes;
};

const WrongPasses kWrongPasses[] = {
    {"StackPassOneOff", {temperatureUnoptimized, stackPassOneOff}},
    {"BackwardScanOneOff", {backwardScanOneOff, temperatureOptimized}},
    {"StackPassWritesNothing", {temperatureUnoptimized, writesNothing}},
    {"StackPassWritesHalf", {temperatureUnoptimized, stackPassFirstHalfOnly}},
    {"BackwardScanWritesNothing", {writesNothing, temperatureOptimized}},
};

class WrongPass : public RunPhases, public testing::WithParamInterface<WrongPasses> {};

// All three lines, then the disagreement, naming the two checksums: the
// second is the result array's as the stack pass left it.
TEST_P(WrongPass, DisagreesAfterTheThirdLine) {
  HeldArrays held(4000);
  const spans::runOutcome outcome = spans::runPhases(held.arrays, out, GetParam().passes);
  EXPECT_EQ(outcome.end, spans::runEnd::passesDisagree);
  std::smatch sums;
  ASSERT_TRUE(std::regex_match(outcome.line, sums,
                               std::regex("the two passes disagree \\(checksums ([0-9]+) and "
                                          "([0-9]+)\\)")))
      << outcome.line;
  EXPECT_NE(sums[1], sums[2]);
  EXPECT_EQ(sums[2], std::to_string(spans::checksum(held.arrays.result, held.arrays.n, 1)));
  const std::string text = flushedText(out);
  EXPECT_TRUE(std::regex_match(text, kReportLines)) << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongPass, testing::ValuesIn(kWrongPasses), byCaseName());

// Each phase's figure covers the phase itself: a pass that takes at least
// 50 ms must be reported as taking at least that.
void backwardScanSlow(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  temperatureUnoptimized(arr, n, result);
}
void stackPassSlow(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  temperatureOptimized(arr, n, result);
}

TEST_F(RunPhases, EachFigureCoversItsPhase) {
  HeldArrays held(1000);
  spans::runPhases(held.arrays, out, spans::spanPasses{backwardScanSlow, stackPassSlow});
  const std::string text = flushedText(out);
  std::smatch figures;
  ASSERT_TRUE(std::regex_match(text, figures, kReportLines)) << text;
  EXPECT_GE(std::stod(figures[2]), 0.05) << text;
  EXPECT_GE(std::stod(figures[3]), 0.05) << text;
}

// A report that is lost at its first, second or third line: the stream
// goes to /dev/full before the first phase, or when a given pass starts.
// The run stops at that line; no later pass runs.
std::vector<std::string> gRan;
std::string gLosingPass;  // the pass that sends the report to /dev/full
int gFull = -1;

void loseTheReport() {
  std::fflush(gReport);
  ASSERT_GE(dup2(gFull, fileno(gReport)), 0);
}
void noteThePass(const char* pass) {
  gRan.push_back(pass);
  if (gLosingPass == pass) loseTheReport();
}
void backwardScanNoted(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  noteThePass("backward scan");
  temperatureUnoptimized(arr, n, result);
}
void stackPassNoted(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  noteThePass("stack pass");
  temperatureOptimized(arr, n, result);
}

struct LostLine {
  const char* name;
  const char* losingPass;  // nullptr: the stream is /dev/full before the first phase
  std::vector<std::string> ran;
  std::size_t linesWritten;
};

const LostLine kLostLines[] = {
    {"First", nullptr, {}, 0},
    {"Second", "backward scan", {"backward scan"}, 1},
    {"Third", "stack pass", {"backward scan", "stack pass"}, 2},
};

class LostReport : public RunPhases, public testing::WithParamInterface<LostLine> {
 protected:
  void SetUp() override {
    RunPhases::SetUp();
    if (const char* why = fullDeviceUnsupported()) GTEST_SKIP() << why;
    gFull = open("/dev/full", O_WRONLY);
    if (gFull < 0) GTEST_SKIP() << "no /dev/full on this system";
    // The report's own file, for reading back once its stream goes to /dev/full.
    file = dup(fileno(out));
    ASSERT_GE(file, 0);
    gReport = out;
    gRan.clear();
  }
  void TearDown() override {
    if (gFull >= 0) close(gFull);
    if (file >= 0) close(file);
    RunPhases::TearDown();
  }
  int file = -1;
};

TEST_P(LostReport, StopsAtTheLineThatWasLost) {
  const LostLine& c = GetParam();
  HeldArrays held(1000);
  gLosingPass = c.losingPass != nullptr ? c.losingPass : "";
  if (c.losingPass == nullptr) loseTheReport();
  const spans::runOutcome outcome =
      spans::runPhases(held.arrays, out, {backwardScanNoted, stackPassNoted});
  EXPECT_EQ(outcome.end, spans::runEnd::reportLost);
  EXPECT_EQ(outcome.line, "cannot write the report: No space left on device");
  EXPECT_EQ(gRan, c.ran);
  const std::string text = flushedText(file);
  EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), c.linesWritten)
      << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, LostReport, testing::ValuesIn(kLostLines), byCaseName());

}  // namespace
