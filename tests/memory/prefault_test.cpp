#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "address_space.h"
#include "case_name.h"
#include "memory/bigBlock.h"
#include "memory/elementBytes.h"
#include "memory/pageBytes.h"
#include "memory/prefault.h"
#include "resident_pages.h"
#include "sanitizers.h"

namespace {

// The program's own page size: every test that counts pages counts these.
const std::size_t kPage = spans::pageBytes();

// A fresh block that the system may not back with huge pages, so that
// residency is per 4 KiB page and a prefault that skips pages shows.
class SmallPageBlock : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* why = residentPagesUnsupported()) GTEST_SKIP() << why;
    block = freshSmallPageBlock(kBytes);
    ASSERT_NE(block, nullptr);
    if (!SPANS_UNDER_ASAN) {
      ASSERT_EQ(residentPageCount(block, kBytes), std::optional<std::size_t>(0)) << "not fresh";
    }
  }
  void TearDown() override { releaseFreshBlock(block, kBytes); }
  // Not a whole number of huge pages: the last slice is a partial one.
  const std::size_t kBytes = 9 * spans::kHugePageBytes + 5 * kPage;
  void* block = nullptr;
};

// More chunks than the most workers, so that every helper thread has
// chunks of its own to prefault, and one that drops them leaves pages
// unbacked.
constexpr std::size_t kManyChunksBytes = std::size_t{1} << 20;

class PrefaultBlock : public SmallPageBlock, public testing::WithParamInterface<unsigned> {};

TEST_P(PrefaultBlock, BacksEveryPageWhateverTheWorkerCount) {
  ASSERT_GT(kBytes / kManyChunksBytes, spans::kMaxPrefaultWorkers);
  spans::prefaultBlock(block, kBytes, GetParam(), kManyChunksBytes);
  EXPECT_EQ(residentPageCount(block, kBytes), std::optional<std::size_t>(kBytes / kPage));
}

// Every count the program can choose (prefaultWorkersFor), none and more.
std::vector<unsigned> everyWorkerCount() {
  std::vector<unsigned> counts;
  for (unsigned w = 0; w <= spans::kMaxPrefaultWorkers + 1; ++w) counts.push_back(w);
  counts.push_back(64);
  return counts;
}

INSTANTIATE_TEST_SUITE_P(Workers, PrefaultBlock, testing::ValuesIn(everyWorkerCount()),
                         [](const testing::TestParamInfo<unsigned>& testInfo) {
                           return std::to_string(testInfo.param) + "Workers";
                         });

// Whatever the system says of its cores, unknown (0) and absurd counts
// included, the prefault gets at least one worker and no more than its cap,
// and one per core in between; this machine's count is its cores'.
TEST(PrefaultWorkers, AreOnePerCoreFromOneToTheCap) {
  std::vector<unsigned> counts = {0u, 1u, 2u, 7u, 1024u, UINT_MAX};
  for (unsigned c = spans::kMaxPrefaultWorkers - 1; c <= spans::kMaxPrefaultWorkers + 1; ++c)
    counts.push_back(c);
  for (const unsigned cores : counts) {
    const unsigned workers = spans::prefaultWorkersFor(cores);
    EXPECT_GE(workers, 1u) << cores << " cores";
    EXPECT_LE(workers, spans::kMaxPrefaultWorkers) << cores << " cores";
    if (cores >= 1 && cores <= spans::kMaxPrefaultWorkers) {
      EXPECT_EQ(workers, cores);
    }
  }
  EXPECT_EQ(spans::prefaultWorkers(),
            spans::prefaultWorkersFor(std::thread::hardware_concurrency()));
}

// The block split into many chunks, most of them shared among the workers,
// and a partial last one: chunk offsets must cover the block exactly.
struct ChunkCase {
  unsigned workers;
  std::size_t chunkBytes;
};

class PrefaultBlockInChunks : public SmallPageBlock,
                              public testing::WithParamInterface<ChunkCase> {};

TEST_P(PrefaultBlockInChunks, BacksEveryPage) {
  spans::prefaultBlock(block, kBytes, GetParam().workers, GetParam().chunkBytes);
  EXPECT_EQ(residentPageCount(block, kBytes), std::optional<std::size_t>(kBytes / kPage));
}

INSTANTIATE_TEST_SUITE_P(Chunks, PrefaultBlockInChunks,
                         testing::Values(ChunkCase{1, kPage}, ChunkCase{8, kPage},
                                         ChunkCase{3, 3 * kPage},
                                         ChunkCase{4, std::size_t{1} << 20},
                                         ChunkCase{16, std::size_t{5} << 20},
                                         ChunkCase{2, spans::kHugePageBytes}),
                         [](const testing::TestParamInfo<ChunkCase>& testInfo) {
                           return std::to_string(testInfo.param.workers) + "WorkersOf" +
                                  std::to_string(testInfo.param.chunkBytes) + "Bytes";
                         });

// Ranges that start and end inside a page, as malloc blocks and odd chunk
// sizes make them: every page holding one of their bytes must be backed,
// and no page outside them touched. Each range starts in the block's second
// page and ends well before its last.
struct RangeCase {
  const char* name;
  std::size_t offset;  // into the second page
  std::size_t bytes;
  unsigned workers;
  std::size_t chunkBytes;
};

class PrefaultRange : public SmallPageBlock, public testing::WithParamInterface<RangeCase> {};

TEST_P(PrefaultRange, BacksEveryPageHoldingAByteAndNoOther) {
  const RangeCase& c = GetParam();
  ASSERT_LT(kPage + c.offset + c.bytes, kBytes - kPage);
  spans::prefaultBlock(static_cast<unsigned char*>(block) + kPage + c.offset, c.bytes, c.workers,
                       c.chunkBytes);
  const std::size_t spanned = (c.offset + c.bytes - 1) / kPage + 1;
  const std::optional<std::vector<bool>> resident = residentPages(block, kBytes);
  ASSERT_TRUE(resident.has_value());
  for (std::size_t p = 0; p < resident->size(); ++p) {
    const bool inRange = p >= 1 && p <= spanned;
    EXPECT_EQ((*resident)[p], inRange) << "page " << p << " of " << spanned;
  }
}

constexpr std::size_t kLong = 7 * spans::kHugePageBytes + 12345;
const RangeCase kRangeCases[] = {
    {"OneByteInFromAPage", 1, kLong, 1, spans::kPrefaultChunkBytes},
    {"MallocLikeStart", 16, kLong, 3, spans::kPrefaultChunkBytes},
    {"ChunkOfAPageAndAByte", 100, kLong, 4, kPage + 1},
    {"ChunkOfThreePagesAndAByte", kPage - 1, kLong, 16, 3 * kPage + 1},
    {"ChunkJustBelowAPage", kPage / 2, std::size_t{1} << 20, 8, kPage - 1},
    {"ChunkLargerThanAnyBlock", 16, kLong, 8, SIZE_MAX},
    {"WithinOnePage", 10, 20, 4, 7},
    {"AcrossOnePageBoundary", kPage - 96, 200, 4, 64},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrefaultRange, testing::ValuesIn(kRangeCases), byCaseName());

// What the stack pass's block is for n = 262144: 1 MiB, below a huge page,
// so a plain malloc block that starts a few bytes into a page.
TEST(PrefaultBlock, BacksTheLastPageOfAMallocBlock) {
  // A fixed threshold: malloc then takes the block from a fresh mapping,
  // not from memory an earlier test left resident.
#if defined(M_MMAP_THRESHOLD)
  if (mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 1) {
    GTEST_SKIP() << "this malloc (a sanitizer's) takes no mmap threshold";
  }
#else
  GTEST_SKIP() << "this C library has no mmap threshold (mallopt M_MMAP_THRESHOLD), so the "
                  "block may come from memory an earlier test left resident";
#endif
  const std::size_t bytes = spans::elementBytes(262144);
  void* const block = spans::allocateBlock(bytes);
  ASSERT_NE(block, nullptr);
  spans::prefaultBlock(block, bytes, spans::prefaultWorkers());
  const std::optional<std::vector<bool>> resident = residentPages(block, bytes);
  ASSERT_TRUE(resident.has_value());
  for (std::size_t p = 0; p < resident->size(); ++p) {
    EXPECT_TRUE((*resident)[p]) << "page " << p << " of " << resident->size();
  }
  spans::releaseBlock(block);
}

using PrefaultBlockDeathTest = SmallPageBlock;

// Where no thread can be started (here: no address space left for a thread
// stack), the calling thread prefaults every slice itself.
TEST_F(PrefaultBlockDeathTest, PrefaultsOnTheCallingThreadWhenNoThreadCanStart) {
  if (const char* why = addressSpaceCapUnsupported()) GTEST_SKIP() << why;
  auto prefaultWithoutThreads = [this] {
    capAddressSpace(std::size_t{1} << 20);  // 1 MiB to spare
    try {
      std::thread probe([] {});
      probe.join();
      _exit(11);  // threads still start: the test would prove nothing
    } catch (const std::system_error&) {
    }
    spans::prefaultBlock(block, kBytes, 8);
    const std::optional<std::size_t> resident = residentPageCount(block, kBytes);
    if (!resident) _exit(12);
    if (*resident != kBytes / kPage) _exit(13);
    _exit(0);
  };
  EXPECT_EXIT(prefaultWithoutThreads(), testing::ExitedWithCode(0), "");
}

}  // namespace
