/*
 * Runs printArray into a scratch stream and compares what it wrote, read back as a string, with
 * each case's exact text. The count is given apart from the array, so a case can ask for fewer
 * elements than the array holds, or for a negative number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "case_name.h"
#include "input/printArray.h"
#include "scratch_stream.h"

namespace {

using Elements = std::vector<std::int32_t>;

std::string printed(const Elements& arr, std::int32_t n) {
  std::FILE* out = scratchStream();
  EXPECT_NE(out, nullptr);
  printArray(arr.data(), n, out);
  // Writing leaves the position at the end, and a stream open for both needs a reposition before
  // it turns from writing to reading.
  std::rewind(out);
  std::string text;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text.push_back(static_cast<char>(c));
  std::fclose(out);
  return text;
}

struct PrintCase {
  const char* name;
  Elements arr;
  std::int32_t n;
  const char* text;
};

class PrintArray : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintArray, WritesTwoWideFieldsEachFollowedByABlankThenANewline) {
  EXPECT_EQ(printed(GetParam().arr, GetParam().n), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintArray,
    testing::Values(PrintCase{"WiderNumbersPrintWhole", {5, 42, 120}, 3, " 5 42 120 \n"},
                    PrintCase{"NegativeAndSingleDigit", {-3, 7}, 2, "-3  7 \n"},
                    PrintCase{"OnlyTheFirstN", {1, 2, 3}, 2, " 1  2 \n"},
                    PrintCase{"EmptyPrintsTheNewlineAlone", {}, 0, "\n"},
                    PrintCase{"NegativeCountPrintsTheNewlineAlone", {1}, -4, "\n"}),
    byCaseName());

}  // namespace
