#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "limits/memoryRoom.h"

namespace spans {

// The room every limit on the memory this process can have leaves it now,
// in the order they are checked: installed memory ("physical memory",
// where known), then
// memoryLimitsNow() on POSIX systems or windowsMemoryLimits of this
// process's figures on Windows. Empty where nothing can be read: the
// allocation itself then decides. Cost: that of memoryLimitsNow, or three
// system calls on Windows.
std::vector<memoryRoom> machineMemoryLimits();

#if !defined(_WIN32)
// The first MemAvailable line of a meminfo file in bytes (meminfoBytes).
// Cost: one small read.
std::optional<std::uint64_t> readMemAvailable(const std::string& meminfoPath);

// What Linux can give now, which it does not refuse up front but kills
// for later, read below `systemDir`, the system directory, which stands
// for "/" ("" is the running system): MemAvailable in systemDir +
// "/proc/meminfo", then cgroupRooms of each of memoryCgroupViews of
// systemDir + "/proc/self/cgroup" and "/proc/self/mountinfo", in its order.
// Cost: linear in the two files' lengths, a few reads a directory descended.
std::vector<memoryRoom> memoryLimitsNow(const std::string& systemDir = "");
#endif

}  // namespace spans
