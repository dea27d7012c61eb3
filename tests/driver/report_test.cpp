#include "driver/report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <regex>
#include <string>

#include "driver/reportFormats.h"
#include "flushed_text.h"
#include "full_device.h"
#include "report_format.h"
#include "scratch_stream.h"

namespace {

// A report line goes out whole and flushed, or its failure is told, however
// the stream fails: at the flush, or before the line came.
class ReportPhase : public testing::Test {
 protected:
  void TearDown() override {
    if (stream != nullptr) std::fclose(stream);
    if (!path.empty()) std::remove(path.c_str());
  }
  std::FILE* stream = nullptr;
  std::string path;
  char buffer[1 << 12];
};

TEST_F(ReportPhase, WritesTheLineAndFlushesIt) {
  stream = scratchStream();
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(std::setvbuf(stream, buffer, _IOFBF, sizeof buffer), 0);
  EXPECT_EQ(spans::reportPhase(stream, spans::kStackPassLine, 1.25), 0);
  const std::string text = flushedText(stream);
  std::smatch figure;
  ASSERT_TRUE(std::regex_match(text, figure, std::regex(linePattern(spans::kStackPassLine))))
      << text;
  EXPECT_EQ(figure[1], "1.250000");
}

TEST_F(ReportPhase, GivesTheSystemsReasonWhenTheFlushFails) {
  if (const char* why = fullDeviceUnsupported()) GTEST_SKIP() << why;
  stream = std::fopen("/dev/full", "w");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(spans::reportPhase(stream, spans::kInputLine, 0.5), ENOSPC);
}

// A stream that failed before the line: on glibc, fprintf and fflush still
// succeed on it, so only its error flag tells. Reading from a stream opened
// for writing alone sets the flag.
TEST_F(ReportPhase, FailsOnAStreamWhoseErrorFlagIsAlreadySet) {
  path = testing::TempDir() + "spans_report_error_flag.txt";
  stream = std::fopen(path.c_str(), "w");
  ASSERT_NE(stream, nullptr) << path;
  ASSERT_EQ(std::fgetc(stream), EOF);
  if (std::ferror(stream) == 0) {
    GTEST_SKIP() << "reading a write-only stream sets no error flag in this C library";
  }
  EXPECT_NE(spans::reportPhase(stream, spans::kBackwardScanLine, 2.0), 0);
}

}  // namespace
