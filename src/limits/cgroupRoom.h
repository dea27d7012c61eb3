#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "limits/cgroupViews.h"
#include "limits/kernelFile.h"
#include "limits/memoryRoom.h"

namespace spans {

// Limits this large are "unlimited" written as a number (v1 writes
// 9223372036854771712); no machine has an exbibyte.
inline constexpr std::uint64_t kNoLimitBytes = std::uint64_t{1} << 60;

// The room `directory` leaves, the smaller limit less the usage, its name
// ending in `path`. v2: memory.max and memory.high (above which the kernel
// throttles hard), less memory.current. v1: memory.limit_in_bytes and
// memory.stat's hierarchical_memory_limit (the least limit of the chain
// that charges the directory, ancestors a container's mount hides
// included), less memory.usage_in_bytes, the directory's own: under a
// hidden limit the room is an upper bound. The usage leaves out
// memory.stat's inactive_file (v2) or total_inactive_file (v1), which the
// kernel reclaims first, down to 0. "max" or kNoLimitBytes and above is no
// limit; usage above the limit leaves 0. Nothing where no limit is set or
// the usage cannot be read. Names: "the cgroup memory limit of <path>"
// where memory.max or memory.limit_in_bytes is the smaller (or equal),
// else "the cgroup memory.high of <path>" or "the cgroup
// hierarchical_memory_limit of <path>". Cost: up to four reads.
std::optional<memoryRoom> cgroupRoom(const kernelDirectory& directory, int version,
                                     const std::string& path);

// The rooms of the directories of `view` below the system directory
// `systemDir` (machineLimits.h), innermost first: systemDir + the mount
// point, then each level down to the process's cgroup, or to
// view.levelsShown levels where a mount hides the rest, descended as
// kernelDirectory does, so nothing outside systemDir is read; the first
// level that cannot be entered ends the descent. Each limit's name ends
// in systemDir + the mount point + the levels below it. v1: a directory
// whose memory.use_hierarchy is 0 (kernels before 5.11) charges nothing
// of its children to itself, so neither its limit nor any above it holds
// the process below it; the process's own directory counts whatever its
// flag, and an unreadable flag counts as 1. Cost: up to four small reads
// and one open a level; the path is built once.
std::vector<memoryRoom> cgroupRooms(const std::string& systemDir, const cgroupView& view);

}  // namespace spans
