#pragma once

#include <cstddef>

// Backs every page of [block, block + bytes) now, by writing a zero byte to
// each base page, so that no measured phase pays for the page faults. With
// workers > 1 the range is cut into that many slices on huge-page
// boundaries (no two threads fault the same huge page); the calling thread
// commits one slice and worker threads the others, all joined before the
// call returns. A slice whose thread cannot be started is committed by the
// calling thread. workers 0 or 1: the calling thread alone.
// Precondition: the range is writable memory whose contents may be
// overwritten. Cost: one page fault per page (per huge page where granted),
// the kernel's zeroing shared among the workers.
void commitBlock(void* block, std::size_t bytes, unsigned workers = 1);

// About one worker per core (std::thread::hardware_concurrency), at most
// kMaxCommitWorkers, at least 1. Beyond a few threads the zeroing is bound
// by memory bandwidth, not by cores.
unsigned commitWorkers();

inline constexpr unsigned kMaxCommitWorkers = 16;
