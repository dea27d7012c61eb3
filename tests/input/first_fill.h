#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "input/fillRandom.h"
#include "input/temperatureRange.h"

// The fill as a new caller meets it: srand, then fillRandom, as the first
// fill of a fresh process (a death test's own process, started afresh, not
// forked from one that may have chosen already). Then a second fill and a
// rand() call, which must continue the sequence; all against calls after
// srand of the same seed. Under a user-mode emulator (qemu) a test cannot
// start its own binary again, so there the process is forked: from a
// parent that has made no fill and chosen no path, which is the same.

struct firstFillCase {
  unsigned seed;
  std::int32_t n;
};

// Short of the choice, exactly it and one over, and long ones; the seeds
// where generators part.
inline const firstFillCase kFirstFillCases[] = {
    {1u, 1},
    {0u, spans::kChoiceValues - 1},
    {2147483647u, spans::kChoiceValues},
    {4294967295u, spans::kChoiceValues + 1},
    {2147483648u, 1000},
    {20261221u, 100003},
};

// Exits 0 when the fills gave what rand() gives, 1 (saying where on
// standard error) when not: the body of a death test.
[[noreturn]] inline void firstFillThenExit(firstFillCase c) {
  constexpr std::int32_t kSecond = 50;
  std::vector<std::int32_t> got(static_cast<std::size_t>(c.n + kSecond));
  std::srand(c.seed);
  fillRandom(got.data(), c.n);
  fillRandom(got.data() + c.n, kSecond);
  const int after = std::rand();
  std::srand(c.seed);
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::int32_t expected = spans::temperatureOf(std::rand());
    if (got[i] != expected) {
      std::fprintf(stderr, "element %d of %d: %d instead of %d\n", static_cast<int>(i),
                   static_cast<int>(got.size()), static_cast<int>(got[i]),
                   static_cast<int>(expected));
      std::fflush(stderr);
      std::_Exit(1);
    }
  }
  if (std::rand() != after) {
    std::fputs("rand() after the fills is not where the calls would leave it\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  std::_Exit(0);
}

#if defined(SPANS_TESTS_UNDER_EMULATOR)
inline constexpr const char* kFirstFillStyle = "fast";
#else
inline constexpr const char* kFirstFillStyle = "threadsafe";
#endif

// Every case, each in a process of its own started afresh.
#define SPANS_EXPECT_FIRST_FILLS_EXACT(prepare)                                   \
  do {                                                                            \
    GTEST_FLAG_SET(death_test_style, kFirstFillStyle);                           \
    for (const firstFillCase& c : kFirstFillCases) {                              \
      EXPECT_EXIT(                                                                \
          {                                                                       \
            prepare;                                                              \
            firstFillThenExit(c);                                                 \
          },                                                                      \
          testing::ExitedWithCode(0), "")                                         \
          << "seed " << c.seed << ", n " << c.n;                                  \
    }                                                                             \
  } while (false)
