#include <gtest/gtest.h>

#include <cstddef>

#include "memory/bigBlock.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

#if defined(_WIN32)
// A block is committed read-write memory at once, as large as asked, and
// gone after its release.
TEST(VirtualAllocBlock, IsCommittedAtOnceAndReleasedWhole) {
  const std::size_t bytes = 3 * spans::kHugePageBytes + 12;
  auto* const block = static_cast<unsigned char*>(spans::allocateBlock(bytes));
  ASSERT_NE(block, nullptr);
  MEMORY_BASIC_INFORMATION info{};
  ASSERT_NE(VirtualQuery(block, &info, sizeof info), 0u);
  EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));
  EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READWRITE));
  EXPECT_EQ(info.AllocationBase, block);
  EXPECT_GE(info.RegionSize, bytes);
  EXPECT_EQ(block[0], 0);  // VirtualAlloc's pages come zeroed
  block[bytes - 1] = 7;
  EXPECT_EQ(block[bytes - 1], 7);
  spans::releaseBlock(block);
  ASSERT_NE(VirtualQuery(block, &info, sizeof info), 0u);
  EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE));
  spans::releaseBlock(nullptr);  // nothing, as std::free(nullptr)
}

TEST(VirtualAllocBlock, HasNoHugePages) { EXPECT_FALSE(spans::kHugePageBlocks); }

// The stack-block probe asks for a real commit: a block beyond what the
// system could ever back (the commit limit left plus all installed memory)
// is refused, and one that fits is not, with nothing kept either way.
TEST(VirtualAllocBlock, BlockAvailableChecksTheCommit) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  ASSERT_GT(status.ullAvailPageFile, 0u);
  EXPECT_TRUE(spans::blockAvailable(std::size_t{64} << 20));
  const auto beyond = static_cast<std::size_t>(status.ullAvailPageFile + status.ullTotalPhys);
  EXPECT_FALSE(spans::blockAvailable(beyond)) << beyond << " bytes could be committed";
}
#endif

}  // namespace
