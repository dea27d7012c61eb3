#pragma once

#include <cstddef>

namespace spans {

// Heap blocks for the multi-gigabyte arrays and the stack. A block of 4 KiB
// pages costs one page fault and one TLB entry per page; on an 8 GiB array
// that is two million faults, so large blocks ask for transparent huge pages
// where an unprivileged process gets them (Linux). Each platform has its
// own file: bigBlock_posix.cpp (malloc, posix_memalign and madvise),
// bigBlock_windows.cpp (VirtualAlloc).

// Returns a block of at least `bytes` bytes that releaseBlock releases, or
// nullptr when the allocation fails. On POSIX systems a malloc block, or,
// where kHugePageBlocks, for kHugePageBytes or more, a posix_memalign one
// aligned to kHugePageBytes and advised to use huge pages (madvise
// MADV_HUGEPAGE); its pages are backed on first touch, and only strict
// overcommit charges its size at once.
// On Windows a VirtualAlloc block (MEM_COMMIT | MEM_RESERVE), which charges
// its whole size against the system's commit limit at once: a block that
// could not be backed is refused here, not on first touch.
// bytes == 0 returns a unique non-null block. Cost: one allocation call,
// and a madvise for a huge-page block.
void* allocateBlock(std::size_t bytes);

// Releases a block from allocateBlock (std::free on POSIX, VirtualFree on
// Windows); nullptr is fine. Every block of this module, the arrays' and the
// stack's, goes back through here, never through std::free directly.
// Cost: one release call.
void releaseBlock(void* block);

// True when a block of `bytes` bytes can be had now, alongside everything
// the process already holds: allocates one as allocateBlock does and
// releases it at once, without touching it. Catches an address-space limit
// or strict overcommit (on Windows: the commit limit, which VirtualAlloc
// charges at once) before a long run reaches the allocation.
// Cost: one allocation and one release; the block's pages are not touched.
bool blockAvailable(std::size_t bytes);

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Whether allocateBlock aligns blocks of kHugePageBytes or more to
// kHugePageBytes and advises huge pages for them in this build: on Linux
// unless built with SPANS_HUGE_PAGES=OFF, nowhere else.
extern const bool kHugePageBlocks;

}  // namespace spans
