// The fill's first call in a fresh process on this C library's own rand():
// a test executable of its own, so that nothing in it chooses the fill's
// path before the test does (the other input tests choose it while
// registering theirs).

#include <gtest/gtest.h>

#include "first_fill.h"

namespace {

TEST(FirstFillDeathTest, WritesWhatRandWouldAndLeavesRandWhereItWould) {
  SPANS_EXPECT_FIRST_FILLS_EXACT((void)0);
}

}  // namespace
