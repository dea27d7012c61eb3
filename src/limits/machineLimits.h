#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "limits/memoryLimit.h"

namespace spans {

// Every limit on the memory this process can have now, in the order they
// are checked: installed memory ("physical memory": sysconf's pages times
// the page size, or ullTotalPhys; left out where unknown), then
// memoryLimitsNow() on POSIX systems or windowsMemoryLimits of this
// process's figures on Windows (windowsMemory.h). Empty where nothing can
// be read: the allocation itself then decides. Cost: a handful of small
// reads or calls.
std::vector<memoryLimit> machineMemoryLimits();

#if !defined(_WIN32)
// The first MemAvailable line of a meminfo file in bytes (meminfoBytes).
// Cost: one small read.
std::optional<std::uint64_t> readMemAvailable(const std::string& meminfoPath);

// What Linux can give now, which it does not refuse up front but kills
// for later: every limit read below `root` ("" is the running system;
// tests give a fixture tree), MemAvailable in root + "/proc/meminfo", then
// the rooms cgroupRooms reads for each of memoryCgroupViews of root +
// "/proc/self/cgroup" and root + "/proc/self/mountinfo", in its order. A
// source names the file or directory as read. Cost: linear in the two
// files' lengths, and a few small reads for each directory walked.
std::vector<memoryLimit> memoryLimitsNow(const std::string& root = "");
#endif

}  // namespace spans
