#pragma once

#include <cstddef>

namespace spans {

// To prefault a block is to write to each of its pages, so that the system
// backs them now and no measured phase pays for their faults. It is not the
// commit, the charge Windows takes for a whole block when it is allocated
// (bigBlock.h).

// Beyond a few threads the zeroing is bound by memory bandwidth, not cores.
// The one home of the workers' cap and chunk size: the checksum's sweeps
// (driver/checksum.h) take both from here.
inline constexpr unsigned kMaxPrefaultWorkers = 16;

// 64 MiB: small enough to share 8 GiB evenly among kMaxPrefaultWorkers
// threads (128 chunks), large enough that taking one costs nothing beside
// its page writes.
inline constexpr std::size_t kPrefaultChunkBytes = std::size_t{64} << 20;

// Backs every page that holds a byte of [block, block + bytes) now, by
// writing a zero byte to it, so that no measured phase pays for the page
// faults; the block need not be page aligned, nor chunkBytes a multiple of
// the page size, and no byte outside the range is written. With
// workers > 1, workers - 1 threads and the calling thread take chunks of
// chunkBytes in turn, from the start of the block, until none is left (the
// last may be partial; a chunk larger than the block is the whole block);
// all are joined before the call returns. Where threads cannot be started,
// the calling thread prefaults whatever they would have. workers 0 or 1: the
// calling thread alone. On a block aligned to a huge page, as allocateBlock
// gives a large one where kHugePageBlocks, chunks of whole huge pages mean
// no two threads fault the same huge page. Preconditions: chunkBytes >= 1;
// the range is writable memory whose contents may be overwritten. Cost:
// one page fault per page (per huge page where granted), the kernel's
// zeroing shared among the workers.
void prefaultBlock(void* block, std::size_t bytes, unsigned workers = 1,
                   std::size_t chunkBytes = kPrefaultChunkBytes);

// The workers for a machine of `cores` cores as hardware_concurrency counts
// them: one per core, at most kMaxPrefaultWorkers, and 1 where the count is
// unknown (0). Constant time.
unsigned prefaultWorkersFor(unsigned cores);

// prefaultWorkersFor(std::thread::hardware_concurrency()): this machine's.
unsigned prefaultWorkers();

}  // namespace spans
