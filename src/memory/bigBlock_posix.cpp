#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "memory/bigBlock.h"

namespace spans {

// MADV_HUGEPAGE is Linux's transparent huge pages; the BSDs and macOS give
// an unprivileged process no such advice, and their blocks stay plain.
#if defined(MADV_HUGEPAGE) && !defined(SPANS_NO_HUGE_PAGES)
const bool kHugePageBlocks = true;
#else
const bool kHugePageBlocks = false;
#endif

void* allocateBlock(std::size_t bytes) {
  if (bytes < kHugePageBytes || !kHugePageBlocks) {
    // malloc(0) may legally return nullptr, which would read as a failure.
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  // Rounding up to whole huge pages lets the last, partial one be huge too.
  if (bytes > SIZE_MAX - kHugePageBytes) {
    return nullptr;
  }
  const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  void* block = nullptr;
  if (posix_memalign(&block, kHugePageBytes, rounded) != 0) {
    return nullptr;
  }
#if defined(MADV_HUGEPAGE)
  // Advice only: where the kernel refuses it, the block still works with
  // ordinary pages.
  (void)madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return block;
}

void releaseBlock(void* block) { std::free(block); }

}  // namespace spans
