#include "driver/arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "address_space.h"
#include "case_name.h"
#include "driver/benchmark.h"
#include "driver/memoryCheck.h"
#include "held_arrays.h"
#include "memory/bigBlock.h"
#include "memory/pageBytes.h"
#include "memory/staggeredBlock.h"
#include "resident_pages.h"

namespace {

TEST(AllocateArrays, GivesTwoSeparateWritableArraysOfN) {
  const std::int32_t n = 3000;
  HeldArrays held(n);
  const spans::spanArrays& arrays = held.arrays;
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

// The choice the passes' speed rests on, read from the arrays a first
// allocation in a fresh process gives: the result array starts
// kStaggerBytes further into a page than the temperatures, so that no
// element of one shares the low address bits of a nearby element of the
// other. Blocks past glibc's largest mmap threshold (32 MiB), so that
// malloc maps them afresh at one offset into a page, as the run's are.
TEST(AllocateArraysDeathTest, StaggersTheResultArrayAgainstTheTemperatures) {
  constexpr std::int32_t n = std::int32_t{12} << 20;  // 48 MiB each
  EXPECT_EXIT(
      {
        const spans::arraysOrRefusal memory = spans::allocateArrays(n, {});
        if (memory.arrays.arr == nullptr) _exit(20);
        const auto arr = reinterpret_cast<std::uintptr_t>(memory.arrays.arr);
        const auto result = reinterpret_cast<std::uintptr_t>(memory.arrays.result);
        if ((result - arr) % spans::kAliasBytes != spans::kStaggerBytes) _exit(21);
        if (spans::kHugePageBlocks && arr % spans::kHugePageBytes != 0) _exit(22);
        if (spans::kHugePageBlocks && result % spans::kHugePageBytes != spans::kStaggerBytes) {
          _exit(23);
        }
        spans::releaseArrays(memory.arrays);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// Transparent huge pages off for the whole process while it lives, so that
// the kernel backs the arrays page by page, their huge-page advice
// notwithstanding: with huge pages granted, one touch per huge page backs
// all of its pages, and a prefault that skipped pages would pass. Linux only;
// elsewhere no block gets huge pages in the first place.
class WithoutHugePages {
 public:
  WithoutHugePages() {
#if defined(PR_SET_THP_DISABLE)
    set_ = prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) == 0;
#endif
  }
  ~WithoutHugePages() {
#if defined(PR_SET_THP_DISABLE)
    if (set_) (void)prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
#endif
  }
  WithoutHugePages(const WithoutHugePages&) = delete;
  WithoutHugePages& operator=(const WithoutHugePages&) = delete;
  // Why blocks may still get huge pages here, or nullptr.
  const char* unsupported() const {
    return spans::kHugePageBlocks && !set_ ? "transparent huge pages cannot be turned off here"
                                           : nullptr;
  }

 private:
  bool set_ = false;
};

TEST(AllocateArrays, PrefaultsEveryPageOfBothArrays) {
  if (const char* why = residentPagesUnsupported()) GTEST_SKIP() << why;
  const WithoutHugePages smallPages;
  if (const char* why = smallPages.unsupported()) GTEST_SKIP() << why;
  // Large enough for fresh, huge-page-aligned blocks that nothing but the
  // prefault can have backed.
  const std::size_t bytes = 5 * spans::kHugePageBytes + 3 * spans::pageBytes() + 8;
  const auto n = static_cast<std::int32_t>(bytes / sizeof(std::int32_t));
  HeldArrays held(n);
  for (std::int32_t* block : {held.arrays.arr, held.arrays.result}) {
    const std::optional<std::vector<bool>> resident = residentPages(block, bytes);
    ASSERT_TRUE(resident.has_value());
    const auto missing = std::count(resident->begin(), resident->end(), false);
    EXPECT_EQ(missing, 0) << "of " << resident->size() << " pages";
  }
}

// The memory check comes before any allocation: under a 64 MiB cap arrays
// of 1 GiB each cannot be allocated, so an allocation before the memory
// check would give its own refusal instead. In a child, for the cap.
TEST(AllocateArraysDeathTest, AShortfallIsRefusedBeforeAnythingIsAllocated) {
  if (const char* why = addressSpaceCapUnsupported()) GTEST_SKIP() << why;
  constexpr std::int32_t n = std::int32_t{1} << 28;
  EXPECT_EXIT(
      {
        capAddressSpace(std::size_t{64} << 20);
        const spans::arraysOrRefusal memory = spans::allocateArrays(n, {{4096, "a fake limit"}});
        std::fputs(memory.refusal.c_str(), stderr);
        _exit(memory.arrays.arr == nullptr && memory.arrays.result == nullptr ? 0 : 20);
      },
      testing::ExitedWithCode(0),
      "^cannot allocate the temperature and result arrays: " +
          std::to_string(spans::runBytesNeeded(n)) +
          " bytes needed, 4096 available \\(a fake limit\\)$");
}

// Where the address space cannot hold the run, that is the refusal, before
// the memory limits and any allocation: a 32-bit size_t would wrap the
// arrays' bytes to a smaller block.
TEST(AllocateArrays, ARunBeyondTheAddressSpaceIsRefusedFirst) {
  if (sizeof(std::size_t) >= 8) {
    GTEST_SKIP() << "a 64-bit address space holds the run's "
                 << spans::runBytesNeeded(spans::kElementCount) << " bytes";
  }
  const spans::arraysOrRefusal memory =
      spans::allocateArrays(spans::kElementCount, {{4096, "a fake limit"}});
  EXPECT_EQ(memory.arrays.arr, nullptr);
  EXPECT_EQ(memory.arrays.result, nullptr);
  EXPECT_EQ(memory.refusal, "cannot allocate the temperature and result arrays: " +
                                std::to_string(spans::runBytesNeeded(spans::kElementCount)) +
                                " bytes needed, more than a 32-bit address space holds");
}

// A small n whose blocks are large enough to count: 128 MiB each.
constexpr std::int32_t kProbeN = std::int32_t{32} << 20;
constexpr std::size_t kProbeBytes = std::size_t{128} << 20;

// Each refusal after an allocation gives back what it took: once refused, a
// block as large as everything the cap left must still be had. A first
// round leaves behind what the prefault threads keep (cached stacks, malloc
// arenas), so that the cap counts only the blocks.
struct ProbeCase {
  const char* name;
  std::size_t room;  // beyond what the process holds
  const char* refusal;
};

const ProbeCase kProbeCases[] = {
    {"NoRoomForTheResultArray", kProbeBytes + kProbeBytes / 2,
     "cannot allocate the result array: 134217728 bytes"},
    {"NoRoomForTheStackBlockBesideTheArrays", 2 * kProbeBytes + kProbeBytes / 2,
     "cannot allocate the stack block: 134217728 bytes"},
    {"RoomForAllThreeArrays", 3 * kProbeBytes + kProbeBytes / 2, ""},
};

class AllocateArraysUnderACap : public testing::TestWithParam<ProbeCase> {};

TEST_P(AllocateArraysUnderACap, RefusesWhatDoesNotFitAndKeepsNothingOfIt) {
  if (const char* why = addressSpaceCapUnsupported()) GTEST_SKIP() << why;
  const ProbeCase& c = GetParam();
  EXPECT_EXIT(
      {
        spans::releaseArrays(spans::allocateArrays(kProbeN, {}).arrays);
        capAddressSpace(c.room);
        const spans::arraysOrRefusal memory = spans::allocateArrays(kProbeN, {});
        const bool refused = memory.arrays.arr == nullptr;
        if (refused) std::fputs(memory.refusal.c_str(), stderr);
        if (refused && memory.arrays.result != nullptr) _exit(20);
        // With the arrays held: the stack pass's block. Refused: all the room.
        void* const after = spans::allocateBlock(refused ? c.room - kProbeBytes / 4 : kProbeBytes);
        _exit(after != nullptr ? 0 : 21);
      },
      testing::ExitedWithCode(0), std::string("^") + c.refusal + "$");
}

INSTANTIATE_TEST_SUITE_P(Cases, AllocateArraysUnderACap, testing::ValuesIn(kProbeCases),
                         byCaseName());

}  // namespace
