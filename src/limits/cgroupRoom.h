#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "limits/kernelFile.h"
#include "limits/memoryLimit.h"
#include "limits/mountInfo.h"

namespace spans {

// Limits this large are "unlimited" written as a number (v1 writes
// 9223372036854771712, 2^63 - 1 rounded down to a page); no machine has an
// exbibyte.
inline constexpr std::uint64_t kNoLimitBytes = std::uint64_t{1} << 60;

// The room `directory` leaves, its source naming `path`: the smaller limit
// less the usage. v2: memory.max and memory.high (above which the kernel
// throttles hard), less memory.current. v1: memory.limit_in_bytes and
// memory.stat's hierarchical_memory_limit, the least limit of the
// directory and the ancestors that charge it, which a container's mount
// hides (the kernel computes it up the same use_hierarchy chain as
// cgroupRooms, so it is taken as it is), less memory.usage_in_bytes: the
// directory's own, so under a hidden ancestor's limit the room is an upper
// bound. The usage leaves out memory.stat's inactive_file (v2) or
// total_inactive_file (v1), which the kernel reclaims first; cache above
// the usage leaves 0. A limit of kNoLimitBytes or more, or "max", is none;
// usage above the limit leaves room 0. Nothing where no limit is set or the
// usage cannot be read. Sources: "the cgroup memory limit of <path>"
// (memory.max or memory.limit_in_bytes, also when equal to the other),
// "the cgroup memory.high of <path>", "the cgroup hierarchical_memory_limit
// of <path>". Cost: up to four small reads.
std::optional<memoryLimit> cgroupRoom(const kernelDirectory& directory, int version,
                                      const std::string& path);

// The rooms under the directories of `view` below `root`, innermost first:
// root + the mount point, then each level down to the process's cgroup,
// entered one component at a time (kernelDirectory), so nothing outside
// root is read; the first that cannot be entered ends the walk. A source's
// path is root + the mount point + the levels below it. v1: a directory
// whose memory.use_hierarchy is 0 (kernels before 5.11, without systemd)
// charges nothing of its children to itself and is not charged to its
// parent (a hierarchical directory's children are hierarchical), so
// neither it nor any directory above it limits the process below it; the
// process's own directory counts whatever its flag. A flag that cannot be
// read counts as 1, as kernels from 5.11 always have. Cost: up to five
// small reads a level; the path is built once, linear in its length, and
// copied only into the sources of the limits found.
std::vector<memoryLimit> cgroupRooms(const std::string& root, const cgroupView& view);

}  // namespace spans
