#include "memory/prefault.h"

#include <algorithm>
#include <cstdint>
#include <thread>

#include "memory/pageBytes.h"
#include "memory/parallelChunks.h"

namespace spans {

namespace {

// Writes the first byte of [begin, begin + bytes) and the first byte of
// every page that starts inside it, so that every page holding a byte of the
// range is backed, wherever the range starts: a malloc block is not page
// aligned, and neither need a chunk be. No byte outside the range is written.
void touchPages(unsigned char* begin, std::size_t bytes, std::size_t page) {
  if (bytes == 0) {
    return;
  }
  // volatile: the stores must happen even though every byte is rewritten
  // later, which an optimiser could otherwise use to drop them. Every base
  // page is written, not one per huge page: where the kernel grants no
  // huge page, a 2 MiB stride would leave 511 of every 512 pages unbacked.
  volatile unsigned char* const bytesOf = begin;
  bytesOf[0] = 0;
  const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(begin) % page;
  for (std::size_t offset = misalignment == 0 ? page : page - misalignment; offset < bytes;
       offset += page) {
    bytesOf[offset] = 0;
  }
}

}  // namespace

void prefaultBlock(void* block, std::size_t bytes, unsigned workers, std::size_t chunkBytes) {
  auto* const begin = static_cast<unsigned char*>(block);
  const std::size_t page = pageBytes();
  // Not (bytes + chunkBytes - 1) / chunkBytes, which wraps for a chunk size
  // near SIZE_MAX and would prefault nothing.
  const std::size_t chunks = bytes / chunkBytes + (bytes % chunkBytes != 0 ? 1 : 0);
  forEachChunk(chunks, workers, [&](std::size_t k) {
    const std::size_t offset = k * chunkBytes;
    touchPages(begin + offset, std::min(chunkBytes, bytes - offset), page);
  });
}

unsigned prefaultWorkersFor(unsigned cores) { return std::clamp(cores, 1u, kMaxPrefaultWorkers); }

unsigned prefaultWorkers() { return prefaultWorkersFor(std::thread::hardware_concurrency()); }

}  // namespace spans
