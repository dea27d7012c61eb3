#include "memory/commit.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "memory/bigBlock.h"

#if defined(__unix__)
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

void touchPages(unsigned char* begin, std::size_t bytes, std::size_t page) {
  // volatile: the stores must happen even though every byte is rewritten
  // later, which an optimiser could otherwise use to drop them. Every base
  // page is written, not one per huge page: where the kernel grants no
  // huge page, a 2 MiB stride would leave 511 of every 512 pages unbacked.
  volatile unsigned char* const bytesOf = begin;
  for (std::size_t offset = 0; offset < bytes; offset += page) {
    bytesOf[offset] = 0;
  }
}

}  // namespace

void commitBlock(void* block, std::size_t bytes, unsigned workers) {
  auto* const begin = static_cast<unsigned char*>(block);
  const std::size_t page = pageBytes();
  const std::size_t hugePages = (bytes + kHugePageBytes - 1) / kHugePageBytes;
  const std::size_t slices = std::max<std::size_t>(1, std::min<std::size_t>(workers, hugePages));
  const std::size_t sliceBytes = (hugePages + slices - 1) / slices * kHugePageBytes;

  std::vector<std::thread> threads;
  threads.reserve(slices - 1);
  for (std::size_t k = 1; k < slices; ++k) {
    const std::size_t offset = k * sliceBytes;
    if (offset >= bytes) break;
    const std::size_t length = std::min(sliceBytes, bytes - offset);
    try {
      threads.emplace_back(touchPages, begin + offset, length, page);
    } catch (const std::system_error&) {
      touchPages(begin + offset, length, page);  // no thread to be had: do it here
    }
  }
  touchPages(begin, std::min(sliceBytes, bytes), page);
  for (std::thread& t : threads) t.join();
}

unsigned commitWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores, 1u, kMaxCommitWorkers);
}
