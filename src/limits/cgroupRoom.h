#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "limits/memoryLimit.h"

// The room a memory cgroup directory leaves: its limit minus what it uses.
// Its files are untrusted input (kernelFile.h), numbers by kernelNumber.h.
//
// Usage is memory.current (v2) or memory.usage_in_bytes (v1) less the
// inactive file cache, which the kernel reclaims before it kills anything:
// "inactive_file" (v2) or "total_inactive_file" (v1) in memory.stat. Where
// memory.stat cannot be read or has no good such line, the usage counts
// whole; cache above the usage leaves a usage of 0. A limit at or above
// kNoLimitBytes, or "max", is no limit. Usage above the limit leaves room 0.
// Nothing where no limit is set or the usage cannot be read.

// Limits this large are "unlimited" written as a number (v1 writes
// 9223372036854771712, 2^63 - 1 rounded down to a page); no machine has an
// exbibyte.
inline constexpr std::uint64_t kNoLimitBytes = std::uint64_t{1} << 60;

// cgroup v2: the smaller of memory.max and memory.high (above memory.high
// the kernel throttles the process hard, so a run over it would crawl). The
// source is "the cgroup memory limit of <directory>" for memory.max (also
// when both are equal), "the cgroup memory.high of <directory>" for
// memory.high. Cost: up to four small reads.
std::optional<memoryLimit> readCgroupV2Room(const std::string& directory);

// cgroup v1: the smaller of memory.limit_in_bytes and the
// "hierarchical_memory_limit" line of memory.stat, the least limit of the
// directory and all its ancestors, which a mount rooted at the directory
// (a container's) hides. Either is less this directory's own usage: the
// usage of the ancestor that sets the hierarchical limit also counts its
// other children, and is hidden, so the room under that limit is an upper
// bound on what the process can have. The source is "the cgroup memory limit of
// <directory>" for memory.limit_in_bytes (also when both are equal), "the
// cgroup hierarchical_memory_limit of <directory>" for the other. Cost: up
// to three small reads.
std::optional<memoryLimit> readCgroupV1Room(const std::string& directory);
