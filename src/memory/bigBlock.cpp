#include "memory/bigBlock.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

std::size_t pageBytes() {
#if defined(__unix__)
  const long page = sysconf(_SC_PAGESIZE);
  if (page > 0) {
    return static_cast<std::size_t>(page);
  }
#endif
  return 4096;
}

}  // namespace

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

void commitBlock(void* block, std::size_t bytes) {
  // volatile: the stores must happen even though every byte is rewritten
  // later, which an optimiser could otherwise use to drop them.
  volatile unsigned char* const bytesOf = static_cast<unsigned char*>(block);
  const std::size_t page = pageBytes();
  for (std::size_t offset = 0; offset < bytes; offset += page) {
    bytesOf[offset] = 0;
  }
}

void exitAllocationFailure(const char* what, std::size_t bytes) {
  std::fprintf(stderr, "temperature-spans: cannot allocate %s: %zu bytes\n", what, bytes);
  std::exit(1);
}
