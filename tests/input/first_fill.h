#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "input/fillRandom.h"
#include "input/temperatureRange.h"

// The fill as a new caller meets it: srand, then fillRandom, as the first
// fill of a fresh process (a death test's own process, started afresh, not
// forked from one that may have chosen already). Then a second fill and a
// rand() call, which must continue the sequence; all against calls after
// srand of the same seed. Then the path the fill chose for the process,
// and fills after each seed where generators part, where a generator put
// on a path not its own shows in the temperatures. Under a user-mode emulator
// (qemu) a test cannot start its own binary again, so there the process
// is forked: from a parent that has made no fill and chosen no path, which
// is the same.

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

// The seeds after which the fills follow the choice: 0, the multiples of
// 2^31 - 1 and their neighbours, the top of the range; and the fills after
// each, the first two long so that a model's step right after the seeding
// shows, the last crossing every lane step's rounds.
inline constexpr unsigned kPartingSeeds[] = {
    0u, 1u, 2u, 2147483646u, 2147483647u, 2147483648u, 4294967293u, 4294967294u, 4294967295u};
inline constexpr std::int32_t kPartingLengths[] = {2, 1, 3, 40, 1000};

[[noreturn]] inline void firstFillFailed(const char* what, unsigned seed, std::size_t at,
                                         std::size_t of, std::int32_t got, std::int32_t expected) {
  std::fprintf(stderr, "%s, seed %u: element %d of %d: %d instead of %d\n", what, seed,
               static_cast<int>(at), static_cast<int>(of), static_cast<int>(got),
               static_cast<int>(expected));
  std::fflush(stderr);
  std::_Exit(1);
}

// Fills of `lengths` one after another from srand(seed), then one rand()
// call, after each fill or after the last alone: against rand() % 120 + 1
// and rand() after the same seed. Returns only when they agree.
enum class randCalls { afterEach, afterLast };
inline void expectFillsFollowRand(const char* what, unsigned seed,
                                  const std::vector<std::int32_t>& lengths, randCalls calls) {
  std::vector<bool> isCall;  // whether got[i] is a rand() call's value
  std::vector<std::int32_t> got;
  std::srand(seed);
  for (std::size_t f = 0; f < lengths.size(); ++f) {
    const std::size_t at = got.size();
    got.resize(at + static_cast<std::size_t>(lengths[f]));
    isCall.resize(got.size(), false);
    fillRandom(got.data() + at, lengths[f]);
    if (calls == randCalls::afterEach || f + 1 == lengths.size()) {
      got.push_back(std::rand());
      isCall.push_back(true);
    }
  }
  std::srand(seed);
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::int32_t expected = isCall[i] ? std::rand() : spans::temperatureOf(std::rand());
    if (got[i] != expected) firstFillFailed(what, seed, i, got.size(), got[i], expected);
  }
}

// Exits 0 when the fills gave what rand() gives and the first fill long
// enough to choose chose `expected` (where given), 1 (saying where on
// standard error) when not: the body of a death test.
[[noreturn]] inline void firstFillThenExit(firstFillCase c, const spans::fillPath* expected) {
  constexpr std::int32_t kSecond = 50;
  static_assert(kSecond >= spans::kChoiceValues, "one of the first two fills chooses");
  expectFillsFollowRand("first fills", c.seed, {c.n, kSecond}, randCalls::afterLast);
  // Chosen by a fill already, so this reads the choice and touches no
  // generator.
  const spans::fillPath chosen = spans::chosenFillPath();
  if (expected != nullptr && chosen != *expected) {
    std::fprintf(stderr, "the first fill chose %s, not %s\n", spans::fillPathName(chosen),
                 spans::fillPathName(*expected));
    std::fflush(stderr);
    std::_Exit(1);
  }
  const std::vector<std::int32_t> lengths(std::begin(kPartingLengths), std::end(kPartingLengths));
  for (const unsigned seed : kPartingSeeds) {
    expectFillsFollowRand("later fills", seed, lengths, randCalls::afterEach);
  }
  std::_Exit(0);
}

#if defined(SPANS_TESTS_UNDER_EMULATOR)
inline constexpr const char* kFirstFillStyle = "fast";
#else
inline constexpr const char* kFirstFillStyle = "threadsafe";
#endif

// Every case, each in a process of its own started afresh; `expected`
// points to the path the first fill must choose, or is null where none is
// known.
#define SPANS_EXPECT_FIRST_FILLS_EXACT(prepare, expected) \
  do {                                                    \
    GTEST_FLAG_SET(death_test_style, kFirstFillStyle);    \
    for (const firstFillCase& c : kFirstFillCases) {      \
      EXPECT_EXIT(                                        \
          {                                               \
            prepare;                                      \
            firstFillThenExit(c, expected);               \
          },                                              \
          testing::ExitedWithCode(0), "")                 \
          << "seed " << c.seed << ", n " << c.n;          \
    }                                                     \
  } while (false)
