#include "driver/benchmark.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "case_name.h"
#include "driver/exitStatus.h"
#include "driver/memoryCheck.h"
#include "flushed_text.h"
#include "full_device.h"
#include "input/temperatureRange.h"
#include "messages/exitStatuses.h"
#include "one_second.h"
#include "passes/temperature.h"
#include "report_format.h"
#include "report_streams.h"
#include "wrong_pass.h"

namespace {

constexpr std::int32_t kN = 3000;

// The streams of one run, and the run's arrays, released afterwards.
class WholeRun : public ReportStreams {
 protected:
  void TearDown() override {
    spans::releaseArrays(outcome.arrays);
    ReportStreams::TearDown();
  }
  spans::runOutcome run(const std::vector<spans::memoryRoom>& limits,
                        spans::spanPasses passes = spans::kProgramPasses) {
    spans::releaseArrays(outcome.arrays);
    outcome = spans::runBenchmark(kN, out, limits, passes);
    return outcome;
  }
  spans::runOutcome outcome{spans::runEnd::passesAgree, "", {}};
};

const std::string kNeeded = std::to_string(spans::runBytesNeeded(kN));

// Each way a run ends, from the whole-run function to the status and the
// standard-error line main gives for it.
struct EndCase {
  const char* name;
  std::uint64_t limitBelowNeed;  // the one limit: the need minus this; 0: no limit
  bool reportToFull;             // the report goes to /dev/full
  spans::spanPasses passes;
  spans::runEnd end;
  int status;
  const char* report;  // what reaches the report, as a pattern
  std::string error;   // what reaches standard error, as a pattern
};

const EndCase kEndCases[] = {
    {"PassesAgree", 0, false, spans::kProgramPasses, spans::runEnd::passesAgree,
     spans::kStatusNormalRun, nullptr, ""},
    {"MemoryRefused", 1, false, spans::kProgramPasses, spans::runEnd::memoryRefused,
     spans::kStatusCannotRun, "",
     "temperature-spans: cannot allocate the temperature and result arrays: " + kNeeded +
         " bytes needed, " + std::to_string(spans::runBytesNeeded(kN) - 1) +
         " available \\(a test's limit\\)\n"},
    {"ReportLost", 0, true, spans::kProgramPasses, spans::runEnd::reportLost,
     spans::kStatusCannotRun, "",
     "temperature-spans: cannot write the report: No space left on device\n"},
    {"PassesDisagree",
     0,
     false,
     {temperatureUnoptimized, stackPassOneOff},
     spans::runEnd::passesDisagree,
     spans::kStatusPassesDisagree,
     nullptr,
     "temperature-spans: the two passes disagree \\(checksums [0-9]+ and [0-9]+\\)\n"},
};

class RunEnds : public WholeRun, public testing::WithParamInterface<EndCase> {};

TEST_P(RunEnds, GiveTheirStatusAndLine) {
  const EndCase& c = GetParam();
  if (c.reportToFull) {
    if (const char* why = fullDeviceUnsupported()) GTEST_SKIP() << why;
    std::fclose(out);
    out = std::fopen("/dev/full", "w");
    if (out == nullptr) GTEST_SKIP() << "no /dev/full on this system";
  }
  std::vector<spans::memoryRoom> limits;
  if (c.limitBelowNeed != 0)
    limits.push_back({spans::runBytesNeeded(kN) - c.limitBelowNeed, "a test's limit"});
  run(limits, c.passes);
  EXPECT_EQ(outcome.end, c.end);
  EXPECT_EQ(spans::finishRun(outcome, err), c.status);
  std::fflush(err);
  const std::string error = flushedText(err);
  EXPECT_TRUE(std::regex_match(error, std::regex(c.error))) << error;
  if (!c.reportToFull) {
    const std::string report = flushedText(out);
    if (c.report == nullptr) {
      EXPECT_TRUE(std::regex_match(report, kReportLines)) << report;
    } else {
      EXPECT_EQ(report, c.report);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunEnds, testing::ValuesIn(kEndCases), byCaseName());

// A limit of exactly the need runs; one byte less is refused, before
// anything is allocated or printed.
TEST_F(WholeRun, RefusesOneByteShortOfTheNeedAndRunsOnTheNeedItself) {
  const std::uint64_t need = spans::runBytesNeeded(kN);
  EXPECT_EQ(run({{need - 1, "one byte short"}}).end, spans::runEnd::memoryRefused);
  EXPECT_EQ(outcome.arrays.arr, nullptr);
  EXPECT_EQ(flushedText(out), "");
  EXPECT_EQ(run({{need, "an exact fit"}, {need + 1, "room to spare"}}).end,
            spans::runEnd::passesAgree);
  EXPECT_TRUE(std::regex_match(flushedText(out), kReportLines));
}

// The run's input is what srand(time(nullptr)) and then rand() % 120 + 1
// give in the second the run starts.
TEST_F(WholeRun, SeedsFromTheCalendarSecond) {
  const std::optional<std::time_t> second = inOneCalendarSecond([this] { run({}); });
  ASSERT_TRUE(second.has_value()) << "the calendar second kept turning";
  ASSERT_EQ(outcome.end, spans::runEnd::passesAgree);
  std::srand(static_cast<unsigned>(*second));
  for (std::int32_t i = 0; i < kN; ++i) {
    ASSERT_EQ(outcome.arrays.arr[i],
              std::rand() % spans::kTemperatureValues + spans::kLowestTemperature)
        << "index " << i;
  }
}

}  // namespace
