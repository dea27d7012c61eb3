#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "case_name.h"
#include "memory/bigBlock.h"
#include "memory/staggeredBlock.h"

namespace {

std::uintptr_t address(const void* block) { return reinterpret_cast<std::uintptr_t>(block); }

// The stagger is the block's whole point: its offset into a page is
// allocateBlock's plus kStaggerBytes. Where blocks are huge-page aligned
// that is its offset into a huge page; elsewhere it is read against a block
// allocateBlock gives for the same size.
TEST(AllocateStaggeredBlock, StartsTheStaggerPastWhereAllocateBlockStarts) {
  const std::size_t bytes = 3 * spans::kHugePageBytes + 12;
  auto* const block = static_cast<unsigned char*>(spans::allocateStaggeredBlock(bytes));
  ASSERT_NE(block, nullptr);
  if (spans::kHugePageBlocks) {
    EXPECT_EQ(address(block) % spans::kHugePageBytes, spans::kStaggerBytes);
  } else {
    void* const plain = spans::allocateBlock(bytes + spans::kStaggerBytes);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(address(block) % spans::kAliasBytes,
              (address(plain) + spans::kStaggerBytes) % spans::kAliasBytes);
    spans::releaseBlock(plain);
  }
  // Writable from its first byte to its last; releasing it hands back the
  // block it starts in (the C library or a sanitizer stops the test on any
  // other pointer).
  std::memset(block, 0xCD, bytes);
  EXPECT_EQ(block[0], 0xCD);
  EXPECT_EQ(block[bytes - 1], 0xCD);
  spans::releaseStaggeredBlock(block);
}

TEST(AllocateStaggeredBlock, HalfOfTheAliasSpan) {
  EXPECT_EQ(spans::kStaggerBytes * 2, spans::kAliasBytes);
  EXPECT_EQ(spans::kAliasBytes, 4096u);
}

struct SizeCase {
  const char* name;
  std::size_t bytes;
  bool granted;
};

// An empty block is a block; a size that the stagger would push past
// SIZE_MAX is refused rather than wrapped to a small block.
const SizeCase kSizeCases[] = {
    {"Empty", 0, true},
    {"OneByte", 1, true},
    {"BelowAHugePage", spans::kHugePageBytes - spans::kStaggerBytes - 1, true},
    {"StaggerPastSizeMax", SIZE_MAX - spans::kStaggerBytes + 1, false},
    {"SizeMax", SIZE_MAX, false},
    {"Impossible", SIZE_MAX - 2 * spans::kStaggerBytes, false},
};

class StaggeredBlockSize : public testing::TestWithParam<SizeCase> {};

TEST_P(StaggeredBlockSize, IsGrantedOrRefusedWithNullptr) {
  const SizeCase& c = GetParam();
  void* const block = spans::allocateStaggeredBlock(c.bytes);
  EXPECT_EQ(block != nullptr, c.granted);
  spans::releaseStaggeredBlock(block);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaggeredBlockSize, testing::ValuesIn(kSizeCases), byCaseName());

}  // namespace
