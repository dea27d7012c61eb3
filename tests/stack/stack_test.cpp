#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "address_space.h"
#include "memory/addressSpace.h"
#include "memory/bigBlock.h"
#include "messages/allocationFailure.h"
#include "messages/exitStatuses.h"
#include "messages/messagePrefix.h"
#include "stack/stackF.h"

// The record's layout is part of the module's interface.
static_assert(offsetof(stack, top) < offsetof(stack, data), "top comes first");
static_assert(offsetof(stack, data) < offsetof(stack, n), "n comes last");

namespace {

// Owns one stack per test and releases it as the module's users must:
// the block first, then the record.
class StackTest : public testing::Test {
 protected:
  void TearDown() override {
    if (s != nullptr) {
      spans::releaseBlock(s->data);
      spans::releaseBlock(s);
    }
  }
  stackPtr s = nullptr;
};

using StackDeathTest = StackTest;

}  // namespace

TEST_F(StackTest, StartsEmptyWithTheRequestedCapacity) {
  s = stackInit(5);
  EXPECT_EQ(s->top, -1);
  EXPECT_EQ(s->n, 5);
  EXPECT_EQ(stackEmpty(s), 1);
}

TEST_F(StackTest, PopsInReverseOrderOfPushes) {
  s = stackInit(4);
  push(s, 7);
  push(s, 9);
  EXPECT_EQ(top(s), 9);
  EXPECT_EQ(stackEmpty(s), 0);
  EXPECT_EQ(pop(s), 9);
  EXPECT_EQ(top(s), 7);
  EXPECT_EQ(pop(s), 7);
  EXPECT_EQ(stackEmpty(s), 1);
  EXPECT_EQ(s->top, -1);
}

TEST_F(StackTest, TopAndStackEmptyChangeNothing) {
  s = stackInit(3);
  push(s, -4);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(top(s), -4);
    EXPECT_EQ(stackEmpty(s), 0);
  }
  EXPECT_EQ(s->top, 0);
  EXPECT_EQ(s->data[0], -4);
  EXPECT_EQ(pop(s), -4);
}

TEST_F(StackTest, HoldsExactlyItsCapacityAndRefillsAfterPops) {
  s = stackInit(3);
  for (rec r = 1; r <= 3; ++r) push(s, r);
  EXPECT_EQ(s->top, 2);
  EXPECT_EQ(pop(s), 3);
  push(s, 30);
  EXPECT_EQ(s->data[0], 1);
  EXPECT_EQ(s->data[1], 2);
  EXPECT_EQ(s->data[2], 30);
}

TEST_F(StackDeathTest, CapacityZeroIsEmptyAndFullAtOnce) {
  s = stackInit(0);
  EXPECT_EQ(stackEmpty(s), 1);
  EXPECT_EQ(s->n, 0);
  EXPECT_EXIT(push(s, 1), testing::ExitedWithCode(spans::kStatusStackOverflow), "^Overflow\n: ");
}

// perror appends ": <text of errno>\n" after the message's own newline.
TEST_F(StackDeathTest, PushOntoAFullStackExitsWithTheOverflowStatus) {
  s = stackInit(2);
  push(s, 1);
  push(s, 2);
  EXPECT_EXIT(push(s, 3), testing::ExitedWithCode(spans::kStatusStackOverflow), "^Overflow\n: ");
  // The failed push happened in the child; here the stack is intact.
  EXPECT_EQ(s->top, 1);
}

TEST_F(StackDeathTest, PopFromAFreshStackExitsWithTheUnderflowStatus) {
  s = stackInit(2);
  EXPECT_EXIT(pop(s), testing::ExitedWithCode(spans::kStatusStackUnderflow), "^Underflow\n: ");
}

TEST_F(StackDeathTest, PopAfterEmptyingExitsWithTheUnderflowStatus) {
  s = stackInit(1);
  push(s, 5);
  EXPECT_EQ(pop(s), 5);
  EXPECT_EXIT(pop(s), testing::ExitedWithCode(spans::kStatusStackUnderflow), "^Underflow\n: ");
}

// A block of 1 GiB: one that a 32-bit address space could hold too, so
// that the cap is what refuses it on every host.
TEST(StackAllocationDeathTest, UnallocatableBlockExitsWithTheCannotRunStatus) {
  if (const char* why = addressSpaceCapUnsupported()) GTEST_SKIP() << why;
  constexpr std::int32_t n = std::int32_t{1} << 28;
  auto capAndInit = [] {
    capAddressSpace(std::size_t{256} << 20);  // far less than the block
    stackInit(n);
  };
  EXPECT_EXIT(capAndInit(), testing::ExitedWithCode(spans::kStatusCannotRun),
              std::string("^") + spans::kMessagePrefix +
                  spans::allocationFailure("the stack block", spans::stackBlockBytes(n)) + "\n$");
}

// The run's capacity, its block beyond a 32-bit size_t: refused with the
// true figure and the reason, without asking for a wrapped, smaller block.
TEST(StackAllocationDeathTest, ABlockBeyondTheAddressSpaceExitsWithTheCannotRunStatus) {
  constexpr std::int32_t n = std::numeric_limits<std::int32_t>::max();
  if (spans::blockAddressable(spans::stackBlockBytes(n))) {
    GTEST_SKIP() << "this address space holds the run's stack block";
  }
  EXPECT_EXIT(stackInit(n), testing::ExitedWithCode(spans::kStatusCannotRun),
              std::string("^") + spans::kMessagePrefix +
                  spans::allocationFailure("the stack block", spans::stackBlockBytes(n)) + ", " +
                  spans::beyondAddressSpace(spans::kAddressBits) + "\n$");
}
