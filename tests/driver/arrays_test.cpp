#include "driver/arrays.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "addressSpace.h"
#include "driver/phases.h"
#include "heldArrays.h"
#include "memory/bigBlock.h"
#include "sanitizers.h"

namespace {

TEST(AllocateArrays, GivesTwoSeparateWritableArraysOfN) {
  const std::int32_t n = 3000;
  HeldArrays held(n);
  const spanArrays& arrays = held.arrays;
  ASSERT_NE(arrays.arr, nullptr);
  ASSERT_NE(arrays.result, nullptr);
  EXPECT_EQ(arrays.n, n);
  for (std::int32_t i = 0; i < n; ++i) {
    arrays.arr[static_cast<std::size_t>(i)] = 1;
    arrays.result[static_cast<std::size_t>(i)] = 2;
  }
  EXPECT_EQ(arrays.arr[n - 1], 1);
  EXPECT_EQ(arrays.result[0], 2);
}

TEST(AllocateArrays, CommitsEveryPageOfBothArrays) {
  // Large enough for fresh, huge-page-aligned blocks that nothing but the
  // commit can have backed.
  const std::size_t bytes = 5 * kHugePageBytes + 3 * 4096 + 8;
  const auto n = static_cast<std::int32_t>(bytes / sizeof(std::int32_t));
  HeldArrays held(n);
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (std::int32_t* block : {held.arrays.arr, held.arrays.result}) {
    // mincore wants a page-aligned start; the array's own first page counts.
    const auto start = reinterpret_cast<std::uintptr_t>(block) / page * page;
    const std::size_t length = reinterpret_cast<std::uintptr_t>(block) + bytes - start;
    std::vector<unsigned char> resident((length + page - 1) / page);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(start), length, resident.data()), 0);
    std::size_t missing = 0;
    for (unsigned char r : resident) missing += (r & 1u) == 0;
    EXPECT_EQ(missing, 0u) << "of " << resident.size() << " pages";
  }
}

std::vector<memoryLimit> fakeShortfall() { return {{4096, "a fake limit"}}; }
std::vector<memoryLimit> noLimits() { return {}; }

TEST(AllocateArraysDeathTest, AShortfallEndsTheRunBeforeAnythingIsAllocated) {
  if (const char* why = addressSpaceCapUnsupported()) GTEST_SKIP() << why;
  // Under a 64 MiB cap the full-size arrays cannot be allocated: any
  // allocation before the check would end with its own message instead.
  EXPECT_EXIT(
      {
        capAddressSpace(std::size_t{64} << 20);
        allocateArrays(kElementCount, fakeShortfall);
      },
      testing::ExitedWithCode(1),
      "^temperature-spans: cannot allocate the temperature and result arrays: 17448304632 bytes "
      "needed, 4096 available \\(a fake limit\\)\n$");
}

// A small n whose blocks are large enough to count: 128 MiB each.
constexpr std::int32_t kProbeN = std::int32_t{32} << 20;
constexpr std::size_t kProbeBytes = std::size_t{128} << 20;

TEST(AllocateArraysDeathTest, RefusesWhenTheStackBlockWouldNotFitBesideTheArrays) {
  if (const char* why = addressSpaceCapUnsupported()) GTEST_SKIP() << why;
  // Room for the two arrays and half of a third block.
  EXPECT_EXIT(
      {
        capAddressSpace(2 * kProbeBytes + kProbeBytes / 2);
        allocateArrays(kProbeN, noLimits);
        _exit(0);
      },
      testing::ExitedWithCode(1),
      "^temperature-spans: cannot allocate the stack block: 134217728 bytes\n$");
}

TEST(AllocateArraysDeathTest, AProbeThatFitsGivesItsBlockBack) {
  if (const char* why = addressSpaceCapUnsupported()) GTEST_SKIP() << why;
  // Room for the arrays and one more block of their size, not two: the
  // stack pass must still find its block after the probe took one. A first
  // round leaves behind what the commit threads keep (cached stacks, malloc
  // arenas), so that the cap counts only the blocks.
  EXPECT_EXIT(
      {
        releaseArrays(allocateArrays(kProbeN, noLimits));
        capAddressSpace(3 * kProbeBytes + kProbeBytes / 2);
        const spanArrays arrays = allocateArrays(kProbeN, noLimits);
        void* const stackBlock = allocateBlock(kProbeBytes);
        _exit(stackBlock != nullptr && arrays.arr != nullptr ? 0 : 20);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
