#pragma once

#include <cstddef>

// Heap blocks for the multi-gigabyte arrays and the stack. A block of 4 KiB
// pages costs one page fault and one TLB entry per page; on an 8 GiB array
// that is two million faults, so large blocks ask for transparent huge pages.

// Returns a block of at least `bytes` bytes that std::free releases, or
// nullptr when the allocation fails. Blocks of kHugePageBytes or more are
// aligned to kHugePageBytes and advised to use huge pages where the platform
// has them (madvise MADV_HUGEPAGE); elsewhere they are plain malloc blocks.
// Nothing is committed: pages are backed on first touch.
// bytes == 0 returns a unique non-null block. Cost: one allocation call.
void* allocateBlock(std::size_t bytes);

// True when a block of `bytes` bytes can be had now, alongside everything
// the process already holds: allocates one as allocateBlock does and
// releases it at once, without touching it. Catches an address-space limit
// or strict overcommit before a long run reaches the allocation.
// Cost: one allocation and one release, no page faults.
bool blockAvailable(std::size_t bytes);

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
