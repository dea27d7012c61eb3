#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "memory/memoryRoom.h"

// What the run needs beyond its two arrays: the pages the stack pass
// reaches (on input from 1 to 120 every 120 stays on the stack, so about
// n / 120 entries: ~72 MB at full size) and the process itself (code,
// stdio, thread stacks, and ~34 MB of page tables should the kernel refuse
// huge pages). 256 MiB covers both with room to spare, yet is small beside
// the 17.2 GB of the arrays.
inline constexpr std::uint64_t kRunMarginBytes = std::uint64_t{256} << 20;

// Bytes a run over n elements needs: two arrays of elementBytes(n) each,
// plus kRunMarginBytes. Precondition: n >= 0. Constant time.
std::uint64_t runBytesNeeded(std::int32_t n);

// Where the memory check gets its limits from. The program uses
// machineMemoryLimits; tests give fixed ones.
using memoryLimitsSource = std::vector<memoryLimit> (*)();

// The machine's limits, in the order they are checked: physical memory
// (physicalMemoryBytes, left out where unknown), then memoryLimitsNow()
// (MemAvailable, then each enclosing cgroup). Cost: a handful of small reads.
std::vector<memoryLimit> machineMemoryLimits();

// The first of `limits` that leaves less than `needed` bytes; a limit of
// exactly `needed` fits. Nothing when every limit leaves room, or when
// there are none (nothing readable: the allocation itself then decides).
// Pure; linear in the number of limits.
std::optional<memoryLimit> memoryShortfall(std::uint64_t needed,
                                           const std::vector<memoryLimit>& limits);

// The refusal line, newline included:
//   "temperature-spans: cannot allocate the temperature and result arrays:
//    <needed> bytes needed, <room> available (<which limit>)\n"
std::string memoryRefusal(std::uint64_t needed, const memoryLimit& shortfall);

// Ends the process with status 1, printing memoryRefusal on standard error,
// when memoryShortfall(runBytesNeeded(n), limits()) finds a limit.
// Otherwise returns and does nothing. Precondition: n >= 0.
void refuseUnlessMemoryFor(std::int32_t n, memoryLimitsSource limits = machineMemoryLimits);
