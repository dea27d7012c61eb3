#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "limits/cgroupDirectories.h"
#include "limits/cgroupRoom.h"
#include "limits/memoryLimit.h"

// How much memory the machine can give this process now, as opposed to how
// much it has. Linux grants an oversized request and kills the process
// later, mid-run, when the pages cannot be found, so a run that needs
// 17 GB asks first. The files come from the environment and are untrusted
// input (kernelFile.h): every reader returns nothing when its file is
// missing or does not hold what it should, exactly as the kernel writes it,
// and a malformed line gives nothing and changes nothing else: an unknown
// limit is no limit. No reader throws, but for std::bad_alloc.

// The first MemAvailable line of a meminfo file, "MemAvailable: <n> kB",
// in bytes (meminfoBytes, kernelNumber.h). Cost: one small read.
std::optional<std::uint64_t> readMemAvailable(const std::string& meminfoPath);

// Every limit that can be read now: MemAvailable, then the room under each
// enclosing memory cgroup directory (memoryCgroupDirectories, in its
// order; readCgroupV2Room or readCgroupV1Room). Each file is read below
// `root`: root + "/proc/meminfo", root + "/proc/self/cgroup",
// root + "/proc/self/mountinfo", and each cgroup directory as root + its
// mount point + its path; a limit's source names the file or directory as
// read; nothing outside root is read. root "" is the running system; tests
// give a fixture tree. Empty where none can be read (other platforms).
// Cost: a handful of small reads for each directory listed.
std::vector<memoryLimit> memoryLimitsNow(const std::string& root = "");
