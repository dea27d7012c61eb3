#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "address_space.h"
#include "memory/bigBlock.h"

namespace {

TEST(AllocateBlock, LargeBlocksAreHugePageAlignedAndWritable) {
  const std::size_t bytes = 3 * spans::kHugePageBytes + 12;
  auto* block = static_cast<unsigned char*>(spans::allocateBlock(bytes));
  ASSERT_NE(block, nullptr);
  if (spans::kHugePageBlocks) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % spans::kHugePageBytes, 0u);
  }
  std::memset(block, 0xAB, bytes);
  EXPECT_EQ(block[bytes - 1], 0xAB);
  spans::releaseBlock(block);
}

TEST(AllocateBlock, AnEmptyBlockIsNotAFailure) {
  // Callers read nullptr as "out of memory"; malloc(0) may return it.
  void* empty = spans::allocateBlock(0);
  EXPECT_NE(empty, nullptr);
  spans::releaseBlock(empty);
}

TEST(AllocateBlock, ImpossibleSizeFailsWithNullptr) {
  EXPECT_EQ(spans::allocateBlock(SIZE_MAX - 1), nullptr);
}

// Blocks just short of whole huge pages, as n * 4 bytes usually is: the
// last, partial huge page must belong to the block too.
class AllocateBlockSize : public testing::TestWithParam<std::size_t> {};

TEST_P(AllocateBlockSize, IsWritableUpToItsLastByte) {
  const std::size_t bytes = GetParam() * spans::kHugePageBytes - 4;
  auto* block = static_cast<unsigned char*>(spans::allocateBlock(bytes));
  ASSERT_NE(block, nullptr);
#if defined(__GLIBC__)
  EXPECT_GE(malloc_usable_size(block), bytes);
#endif
  block[0] = 1;
  block[bytes - 1] = 2;  // under AddressSanitizer, a short block fails here
  EXPECT_EQ(block[bytes - 1], 2);
  spans::releaseBlock(block);
}

INSTANTIATE_TEST_SUITE_P(HugePages, AllocateBlockSize, testing::Values(1, 2, 3, 5, 8, 33));

TEST(BlockAvailable, SaysWhetherABlockCanBeHad) {
  EXPECT_TRUE(spans::blockAvailable(8 * spans::kHugePageBytes));
  EXPECT_FALSE(spans::blockAvailable(SIZE_MAX - 1));
}

// Under an address-space cap with room for one block of 96 MiB and not for
// two: a probe that kept its block would leave no room for the next probe,
// nor for the block itself. In a child, for the cap.
TEST(BlockAvailableDeathTest, KeepsNothingOfTheBlockItProbes) {
  if (const char* why = addressSpaceCapUnsupported()) GTEST_SKIP() << why;
  constexpr std::size_t kProbe = std::size_t{96} << 20;
  EXPECT_EXIT(
      {
        capAddressSpace(kProbe + kProbe / 2);
        if (!spans::blockAvailable(kProbe)) _exit(20);
        if (!spans::blockAvailable(kProbe)) _exit(21);  // the first probe's block was kept
        void* const block = spans::allocateBlock(kProbe);
        if (block == nullptr) _exit(22);
        if (spans::blockAvailable(kProbe)) _exit(23);  // the cap does not hold two blocks
        spans::releaseBlock(block);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
