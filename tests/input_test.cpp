#include "driver/input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Values = std::vector<std::int32_t>;

TEST(FillRandom, WritesEveryValueFrom1To120AndNothingElse) {
  std::srand(1);
  Values arr(240000, 0);
  fillRandom(arr.data(), static_cast<std::int32_t>(arr.size()));
  std::vector<int> seen(121, 0);
  for (std::int32_t v : arr) {
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 120);
    ++seen[static_cast<std::size_t>(v)];
  }
  for (int v = 1; v <= 120; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << "value " << v;
}

TEST(FillRandom, CallsRandOncePerElementInIndexOrder) {
  const std::int32_t n = 1000;
  std::srand(12345);
  Values arr(n);
  fillRandom(arr.data(), n);
  const int next = std::rand();

  std::srand(12345);
  for (std::int32_t i = 0; i < n; ++i) {
    ASSERT_EQ(arr[static_cast<std::size_t>(i)], std::rand() % 120 + 1) << "index " << i;
  }
  EXPECT_EQ(std::rand(), next) << "fillRandom drew more or fewer than n numbers";
}

TEST(FillRandom, NonPositiveCountTouchesNothing) {
  for (std::int32_t n : {0, -1, -2147483647 - 1}) {
    std::srand(99);
    const int first = std::rand();
    std::srand(99);
    Values arr(4, -9);
    fillRandom(arr.data(), n);
    EXPECT_EQ(arr, Values(4, -9));
    EXPECT_EQ(std::rand(), first);
  }
}

std::string printed(const Values& arr, std::int32_t n) {
  std::FILE* out = std::tmpfile();
  EXPECT_NE(out, nullptr);
  printArray(arr.data(), n, out);
  std::rewind(out);
  std::string text;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text.push_back(static_cast<char>(c));
  std::fclose(out);
  return text;
}

struct PrintCase {
  const char* name;
  Values arr;
  std::int32_t n;
  const char* text;
};

class PrintArray : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintArray, WritesTwoWideFieldsEachFollowedByABlankThenANewline) {
  EXPECT_EQ(printed(GetParam().arr, GetParam().n), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintArray,
    testing::Values(PrintCase{"WiderValuesPrintWhole", {5, 42, 120}, 3, " 5 42 120 \n"},
                    PrintCase{"NegativeAndSingleDigit", {-3, 7}, 2, "-3  7 \n"},
                    PrintCase{"OnlyTheFirstN", {1, 2, 3}, 2, " 1  2 \n"},
                    PrintCase{"EmptyPrintsTheNewlineAlone", {}, 0, "\n"},
                    PrintCase{"NegativeCountPrintsTheNewlineAlone", {1}, -4, "\n"}),
    [](const testing::TestParamInfo<PrintCase>& testInfo) { return testInfo.param.name; });

}  // namespace
