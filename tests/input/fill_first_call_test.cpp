// The fill's first call in a fresh process on this C library's own rand(),
// the path it chooses and the fills after it: a test executable of its
// own, so that nothing in it chooses the fill's path before the test does
// (the other input tests choose it while registering theirs).

#include <gtest/gtest.h>

#include "first_fill.h"

namespace {

// The C libraries whose generator is known from their documentation and
// source: there the first fill must choose its model; elsewhere its choice
// is only held to the temperatures.
#if defined(__GLIBC__)
const spans::fillPath kThisCLibrarysPath = spans::fillPath::glibc;
const spans::fillPath* const kExpected = &kThisCLibrarysPath;
#elif defined(_WIN32)
const spans::fillPath kThisCLibrarysPath = spans::fillPath::microsoft;
const spans::fillPath* const kExpected = &kThisCLibrarysPath;
#else
const spans::fillPath* const kExpected = nullptr;
#endif

TEST(FirstFillDeathTest, WritesWhatRandWouldAndLeavesRandWhereItWould) {
  SPANS_EXPECT_FIRST_FILLS_EXACT((void)0, kExpected);
}

}  // namespace
