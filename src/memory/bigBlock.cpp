#include "memory/bigBlock.h"

#include <cstdint>
#include <cstdlib>

#if defined(__unix__)
#include <sys/mman.h>
#endif

void* allocateBlock(std::size_t bytes) {
  if (bytes < kHugePageBytes) {
    // malloc(0) may legally return nullptr, which would read as a failure.
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
#if defined(__unix__) && defined(MADV_HUGEPAGE) && !defined(SPANS_NO_HUGE_PAGES)
  // Rounding up to whole huge pages lets the last, partial one be huge too.
  if (bytes > SIZE_MAX - kHugePageBytes) {
    return nullptr;
  }
  const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  void* block = nullptr;
  if (posix_memalign(&block, kHugePageBytes, rounded) != 0) {
    return nullptr;
  }
  // Advice only: where the kernel refuses it, the block still works with
  // ordinary pages.
  (void)madvise(block, rounded, MADV_HUGEPAGE);
  return block;
#else
  return std::malloc(bytes);
#endif
}

bool blockAvailable(std::size_t bytes) {
  void* const block = allocateBlock(bytes);
  std::free(block);
  return block != nullptr;
}
