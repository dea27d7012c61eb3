#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "limits/memoryRoom.h"

// The memory check: whether the address space and the memory limits can
// hold a run over n elements, decided before anything is allocated, and
// the refusal's line where not.

namespace spans {

// What the run needs beyond its two arrays: the pages the stack pass
// reaches (on input from 1 to 120 every 120 stays on the stack, so about
// n / 120 entries: ~72 MB at full size) and the process itself (code,
// stdio, thread stacks, and ~34 MB of page tables should the kernel refuse
// huge pages), and the result array's stagger (kStaggerBytes, which can
// take one more huge page). 256 MiB covers them with room to spare, yet is
// small beside the two 8.6 GB arrays. Where a block is charged whole at
// once (Windows' commit limit, strict overcommit) the stack's block costs
// its full size: allocateArrays tries that block instead of counting it
// here.
inline constexpr std::uint64_t kRunMarginBytes = std::uint64_t{256} << 20;

// Bytes a run over n elements needs: two arrays of elementBytes(n) each,
// plus kRunMarginBytes. Precondition: n >= 0. Constant time.
std::uint64_t runBytesNeeded(std::int32_t n);

// True when this process's addresses can hold a run over n elements at
// all: each of its three blocks (two arrays, the stack pass's block) within
// blockAddressable, and runBytesNeeded(n) within addressSpaceHolds. False
// on a 32-bit host for the full-size run, whatever the memory. Precondition:
// n >= 0. Constant time.
bool addressSpaceHoldsRun(std::int32_t n);

// The refusal where addressSpaceHoldsRun is false, one line without the
// program's prefix or a newline:
//   "cannot allocate the temperature and result arrays: <needed> bytes
//    needed, more than a <32>-bit address space holds"
std::string addressSpaceRefusal(std::uint64_t needed);

// The first of `limits` that leaves less than `needed` bytes; a limit of
// exactly `needed` fits. Nothing when every limit leaves room, or when
// there are none (nothing readable: the allocation itself then decides).
// Pure; linear in the number of limits.
std::optional<memoryRoom> memoryShortfall(std::uint64_t needed,
                                          const std::vector<memoryRoom>& limits);

// The refusal, one line without the program's prefix or a newline:
//   "cannot allocate the temperature and result arrays: <needed> bytes
//    needed, <room> available (<which limit>)"
std::string memoryRefusal(std::uint64_t needed, const memoryRoom& shortfall);

}  // namespace spans
