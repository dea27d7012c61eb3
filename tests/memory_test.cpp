/*
 * Checks on the real system that allocateBlock returns usable memory or nullptr, that commitBlock
 * makes each page of a block resident, and that a memory need is weighed correctly against a
 * reported amount. Blocks come from allocateBlock and go back through std::free, so the two must
 * stay compatible. The residency test counts pages with mincore around the commit, and like the
 * physicalMemoryBytes test it is built on Linux only.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "memory/bigBlock.h"
#include "memory/physicalMemory.h"
#include "sanitizers.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

TEST(AllocateBlock, LargeBlocksAreHugePageAlignedAndWritable) {
  // The 12 extra bytes put the end of the block in a fourth, partial huge page, so the memset
  // below also covers that tail.
  const std::size_t bytes = 3 * kHugePageBytes + 12;
  auto* block = static_cast<unsigned char*>(allocateBlock(bytes));
  ASSERT_NE(block, nullptr);
#if !defined(SPANS_NO_HUGE_PAGES)
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHugePageBytes, 0u);
#endif
  std::memset(block, 0xAB, bytes);
  EXPECT_EQ(block[bytes - 1], 0xAB);
  std::free(block);
}

TEST(AllocateBlock, EmptyAndSmallBlocksAreRealBlocks) {
  void* empty = allocateBlock(0);
  void* small = allocateBlock(100);
  EXPECT_NE(empty, nullptr);
  EXPECT_NE(small, nullptr);
  EXPECT_NE(empty, small);
  std::free(empty);
  std::free(small);
}

TEST(AllocateBlock, ImpossibleSizeFailsWithNullptr) {
  EXPECT_EQ(allocateBlock(SIZE_MAX - 1), nullptr);
}

#if defined(__linux__)
TEST(CommitBlock, BacksEveryPage) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t bytes = 8 * kHugePageBytes;
  void* block = allocateBlock(bytes);
  ASSERT_NE(block, nullptr);
  const std::size_t pages = bytes / page;
  std::vector<unsigned char> resident(pages);
  auto countResident = [&] {
    EXPECT_EQ(mincore(block, bytes, resident.data()), 0);
    std::size_t count = 0;
    // mincore defines only the lowest bit of each byte, set for a resident page, so the other bits
    // are masked off.
    for (unsigned char r : resident) count += r & 1u;
    return count;
  };
  if (!SPANS_UNDER_ASAN) {
    // A fresh block is not backed yet; otherwise this test proves nothing.
    EXPECT_LT(countResident(), pages);
  }
  commitBlock(block, bytes);
  EXPECT_EQ(countResident(), pages);
  std::free(block);
}
#endif

struct FitCase {
  std::uint64_t needed;
  std::uint64_t physical;
  bool fits;
};

class FitsInPhysicalMemory : public testing::TestWithParam<FitCase> {};

TEST_P(FitsInPhysicalMemory, ComparesNeedWithWhatThePlatformReports) {
  EXPECT_EQ(fitsInPhysicalMemory(GetParam().needed, GetParam().physical), GetParam().fits);
}

// Equality counts as fitting: a need of 17179869176 passes against the same amount and fails
// against 17179869175.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitsInPhysicalMemory,
    testing::Values(FitCase{17179869176u, 25000000000u, true},
                    FitCase{17179869176u, 17179869176u, true},
                    FitCase{17179869176u, 17179869175u, false},
                    FitCase{17179869176u, 8000000000u, false},
                    // Unknown physical memory leaves the decision to the allocator.
                    FitCase{17179869176u, 0u, true}));

#if defined(__linux__)
TEST(PhysicalMemoryBytes, IsReportedOnLinux) { EXPECT_GT(physicalMemoryBytes(), 0u); }
#endif
