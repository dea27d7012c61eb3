// musl's model against musl's own rand(): a small C program built with
// musl-gcc (tests/input/musl_oracle.c) prints what rand() returns after
// srand of the edge seeds, and the model must give the same. Skips, saying
// why, where the build found no musl-gcc or cannot run what it builds.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "input/musl.h"

namespace {

using namespace spans;

// 0 (a state of 2^32 - 1), 1 (a state of 0), the multiples of 2^31 - 1 and
// their neighbours, the top of the range, and ordinary ones.
constexpr unsigned kSeeds[] = {0u,          1u,          2u,          2147483646u, 2147483647u,
                               2147483648u, 4294967294u, 4294967295u, 12345u,      20261221u};

TEST(MuslOracle, RandAfterTheEdgeSeedsIsTheModels) {
#if !defined(SPANS_MUSL_ORACLE)
  GTEST_SKIP() << SPANS_MUSL_ORACLE_MISSING;
#else
  std::string command = SPANS_MUSL_ORACLE;
  for (const unsigned seed : kSeeds) command += " " + std::to_string(seed);
  std::FILE* const pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr) << command;
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  ASSERT_EQ(pclose(pipe), 0) << command;
  std::istringstream lines(text);
  int seen = 0;
  for (std::string line; std::getline(lines, line); ++seen) {
    std::istringstream fields(line);
    unsigned seed = 0;
    fields >> seed;
    std::vector<int> values;
    for (int value = 0; fields >> value;) values.push_back(value);
    ASSERT_EQ(values.size(), 8u) << line;
    std::uint64_t state = muslSeeded(seed);
    for (std::size_t k = 0; k < values.size(); ++k) {
      state = muslNext(state);
      EXPECT_EQ(values[k], muslOutput(state)) << "seed " << seed << ", call " << k;
    }
    EXPECT_TRUE(muslFollowsSeed(seed, values.data(), static_cast<int>(values.size())));
    // One value off is another generator's.
    values.back() ^= 1;
    EXPECT_FALSE(muslFollowsSeed(seed, values.data(), static_cast<int>(values.size())));
  }
  EXPECT_EQ(seen, static_cast<int>(sizeof kSeeds / sizeof kSeeds[0]));
#endif
}

}  // namespace
