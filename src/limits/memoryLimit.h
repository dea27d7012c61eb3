#pragma once

#include <cstdint>
#include <string>

namespace spans {

// One limit on the memory the process may still take: the room it leaves
// now, and where that is read.
struct memoryLimit {
  std::uint64_t room;  // bytes the process may still take under this limit
  std::string source;  // e.g. "MemAvailable in /proc/meminfo"
};

}  // namespace spans
