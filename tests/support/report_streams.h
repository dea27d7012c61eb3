#pragma once

#include <gtest/gtest.h>

#include <cstdio>

#include "scratch_stream.h"

// A report stream and an error stream for one test, both scratch files
// closed after it. The report stream has a large full buffer: a line that
// was not flushed never reaches its file, so flushedText(out) shows only
// what the program flushed. A test may replace either stream with one it
// opened itself; whatever is there at the end is closed.
class ReportStreams : public testing::Test {
 protected:
  void SetUp() override {
    out = scratchStream();
    err = scratchStream();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(err, nullptr);
    ASSERT_EQ(std::setvbuf(out, buffer, _IOFBF, sizeof buffer), 0);
  }
  void TearDown() override {
    if (out != nullptr) std::fclose(out);
    if (err != nullptr) std::fclose(err);
  }
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;

 private:
  char buffer[1 << 16];
};
