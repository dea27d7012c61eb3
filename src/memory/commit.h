#pragma once

#include <cstddef>

// Beyond a few threads the zeroing is bound by memory bandwidth, not cores.
inline constexpr unsigned kMaxCommitWorkers = 16;

// 64 MiB: small enough to share 8 GiB evenly among 16 threads, large enough
// that taking one costs nothing beside its 16384 page writes.
inline constexpr std::size_t kCommitChunkBytes = std::size_t{64} << 20;

// Backs every page of [block, block + bytes) now, by writing a zero byte to
// each base page, so that no measured phase pays for the page faults. With
// workers > 1, workers - 1 threads and the calling thread take chunks of
// chunkBytes in turn, from the start of the block, until none is left (the
// last may be partial); all are joined before the call returns. Where
// threads cannot be started, the calling thread commits whatever they would
// have. workers 0 or 1: the calling thread alone. On a block aligned to a
// huge page, as allocateBlock gives, chunks of whole huge pages mean no two
// threads fault the same huge page.
// Preconditions: the range is writable memory whose contents may be
// overwritten; chunkBytes > 0. Cost: one page fault per page (per huge page
// where granted), the kernel's zeroing shared among the workers.
void commitBlock(void* block, std::size_t bytes, unsigned workers = 1,
                 std::size_t chunkBytes = kCommitChunkBytes);

// One worker per core (std::thread::hardware_concurrency), at most
// kMaxCommitWorkers, at least 1.
unsigned commitWorkers();
