#pragma once

#include <cstdint>
#include <string>

namespace spans {

// The room one limit on the process's memory leaves it now, and the
// limit's name, as a refusal gives it.
struct memoryRoom {
  std::uint64_t room;  // bytes the process may still take under this limit
  std::string name;    // e.g. "MemAvailable in /proc/meminfo"
};

}  // namespace spans
