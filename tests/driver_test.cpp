#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "driver/arrays.h"
#include "driver/phases.h"
#include "report_format.h"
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
  const spanArrays arrays = allocateArrays(5000);
  runPhases(arrays, out);
  const std::string text = flushedText(out);
  EXPECT_TRUE(std::regex_match(text, kReportLines)) << text;
  releaseArrays(arrays);
}

TEST_F(RunPhases, LeavesTheSpanCountsOfFreshInput) {
  const std::int32_t n = 20000;
  const spanArrays arrays = allocateArrays(n);
  runPhases(arrays, out);
  std::vector<std::int32_t> expected(n);
  temperatureUnoptimized(arrays.arr, n, expected.data());
  for (std::int32_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ASSERT_GE(arrays.arr[k], 1);
    ASSERT_LE(arrays.arr[k], 120);
    ASSERT_EQ(arrays.result[k], expected[k]) << "index " << i;
  }
  releaseArrays(arrays);
}

TEST_F(RunPhases, EmptyArraysStillReportEveryPhase) {
  const spanArrays arrays = allocateArrays(0);
  runPhases(arrays, out);
  EXPECT_TRUE(std::regex_match(flushedText(out), kReportLines));
  releaseArrays(arrays);
}

TEST(AllocateArrays, GivesTwoSeparateWritableArraysOfN) {
  const std::int32_t n = 3000;
  const spanArrays arrays = allocateArrays(n);
  ASSERT_NE(arrays.arr, nullptr);
  ASSERT_NE(arrays.result, nullptr);
  EXPECT_EQ(arrays.n, n);
  for (std::int32_t i = 0; i < n; ++i) {
    arrays.arr[static_cast<std::size_t>(i)] = 1;
    arrays.result[static_cast<std::size_t>(i)] = 2;
  }
  EXPECT_EQ(arrays.arr[n - 1], 1);
  EXPECT_EQ(arrays.result[0], 2);
  releaseArrays(arrays);
}

}  // namespace
