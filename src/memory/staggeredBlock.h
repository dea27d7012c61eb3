#pragma once

#include <cstddef>

namespace spans {

// A block for an array that a loop writes element by element in step with
// reading another, as both passes read temperature i and write span count i.
// Before a load may run ahead of older stores, the CPU compares part of
// their addresses first (on x86 the low 12 bits at least), and a match costs
// the load its head start even where the full addresses differ (4 KiB
// aliasing). Two large
// blocks from allocateBlock start at the same offset into a page (a huge
// page's start, Windows's 64 KiB granularity, a mapping's first page plus
// malloc's header), so element j of one and element j of the other always
// match there, and the backward scan loads a temperature right after
// storing the span count of its index: arr[i], the first it walks for
// element i + 1, after result[i].

// The span of low address bits the CPU compares, and how far into it a
// staggered block starts: half of it, so that the elements of two arrays
// whose addresses match there are kAliasBytes / 2 bytes (512 32-bit
// elements) apart, farther than any loop's loads run ahead of its stores.
inline constexpr std::size_t kAliasBytes = 4096;
inline constexpr std::size_t kStaggerBytes = kAliasBytes / 2;

// Returns a block of at least `bytes` bytes starting kStaggerBytes past the
// start of a block from allocateBlock (bigBlock.h) of bytes + kStaggerBytes,
// with its pages, huge-page advice and charge, or nullptr when that
// allocation fails or bytes + kStaggerBytes exceeds SIZE_MAX. So its offset
// into a page is allocateBlock's plus kStaggerBytes. bytes == 0 returns a
// unique non-null block. Release it with releaseStaggeredBlock alone. Cost:
// as allocateBlock.
void* allocateStaggeredBlock(std::size_t bytes);

// Releases a block from allocateStaggeredBlock (releaseBlock of the block it
// starts in); nullptr is fine. Cost: one release call.
void releaseStaggeredBlock(void* block);

}  // namespace spans
