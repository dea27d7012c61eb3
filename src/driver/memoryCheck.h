#pragma once

#include <cstdint>
#include <optional>

#include "memory/memoryRoom.h"

// What the run needs beyond its two arrays: the pages the stack pass
// reaches (on input from 1 to 120 every 120 stays on the stack, so about
// n / 120 entries: ~72 MB at full size) and the process itself (code,
// stdio, thread stacks, and ~34 MB of page tables should the kernel refuse
// huge pages). 256 MiB covers both with room to spare, yet is small beside
// the 17.2 GB of the arrays.
inline constexpr std::uint64_t kRunMarginBytes = std::uint64_t{256} << 20;

// Bytes a run over n elements needs: two arrays of n * 4 bytes, computed in
// 64 bits, plus kRunMarginBytes. Precondition: n >= 0.
std::uint64_t runBytesNeeded(std::int32_t n);

// The first limit that leaves less than `needed` bytes: physical memory,
// then each of memoryLimitsNow() (MemAvailable, enclosing cgroups).
// Nothing when every limit that can be read leaves room. Cost: a handful of
// small reads from /proc and /sys.
std::optional<memoryLimit> memoryShortfall(std::uint64_t needed);

// Ends the process with status 1 when memoryShortfall(runBytesNeeded(n))
// finds a limit, printing one line on standard error:
//   "temperature-spans: cannot allocate the temperature and result arrays:
//    <needed> bytes needed, <room> available (<which limit>)"
// Otherwise returns and does nothing.
void refuseUnlessMemoryFor(std::int32_t n);
