#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "limits/memoryLimit.h"

namespace spans {

// Every limit on the memory this process can have now, in the order they
// are checked: installed memory ("physical memory": sysconf's pages times
// the page size, or ullTotalPhys; left out where unknown), then the
// platform's own: memoryLimitsNow() below on POSIX systems
// (machineLimits_posix.cpp), windowsMemoryLimits of this process's figures
// on Windows (windowsMemory.h, machineLimits_windows.cpp). Empty where
// nothing can be read: the allocation itself then decides. Cost: a
// handful of small reads or calls.
std::vector<memoryLimit> machineMemoryLimits();

#if !defined(_WIN32)
// Linux grants an oversized request and kills the process later, mid-run,
// when the pages cannot be found: so what it can give now is read, from
// files that are untrusted input (kernelFile.h). Whatever cannot be read,
// or is not exactly as the kernel writes it, is no limit.

// The first MemAvailable line of a meminfo file in bytes (meminfoBytes,
// kernelText.h). Cost: one small read.
std::optional<std::uint64_t> readMemAvailable(const std::string& meminfoPath);

// Every limit that can be read now below `root` ("" is the running system,
// tests give a fixture tree): MemAvailable in root + "/proc/meminfo", then,
// for each view memoryCgroupViews finds in root + "/proc/self/cgroup" and
// root + "/proc/self/mountinfo" (mountInfo.h), in its order, the rooms
// cgroupRooms reads below root (cgroupRoom.h). A source names the file or
// directory as read. Cost: linear in the two files' lengths, and a few
// small reads for each directory walked.
std::vector<memoryLimit> memoryLimitsNow(const std::string& root = "");
#endif

}  // namespace spans
