#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How much memory the machine can give this process now, as opposed to how
// much it has. Linux grants an oversized request and kills the process
// later, mid-run, when the pages cannot be found, so a run that needs
// 17 GB asks first. The files come from the environment and are untrusted
// input (kernelFile.h): every reader here returns nothing when its file is
// missing or does not hold what it should, exactly as the kernel writes it,
// and a malformed line gives nothing and changes nothing else: an unknown
// limit is no limit. No reader throws, but for std::bad_alloc.

// One limit on the memory the process may still take, and where it is read.
struct memoryLimit {
  std::uint64_t bytes;  // room left under this limit
  std::string source;   // e.g. "MemAvailable in /proc/meminfo"
};

// The first MemAvailable line of a meminfo file, "MemAvailable: <n> kB",
// in bytes. Cost: one small read.
std::optional<std::uint64_t> readMemAvailable(const std::string& meminfoPath);

// Room left in a cgroup v2 directory: memory.max minus memory.current, 0
// when usage is already above the limit. Nothing for "max" or a limit of
// 2^60 bytes or more (no limit). Cost: two small reads.
std::optional<std::uint64_t> readCgroupV2Room(const std::string& directory);

// The same for cgroup v1: memory.limit_in_bytes minus memory.usage_in_bytes
// (v1 writes "no limit" as a huge number, 2^63 - 1 rounded down to a page).
std::optional<std::uint64_t> readCgroupV1Room(const std::string& directory);

// The memory cgroup directories that constrain this process, innermost
// first, each with its version (1 or 2): the process's cgroup and each of
// its ancestors up to the mount point, taken from a /proc/self/cgroup and a
// /proc/self/mountinfo file (its escapes decoded, kernelPath.h). Each path
// is absolute and plain: no "..", ".", empty component or NUL, so that
// joined below a root it stays below it. A cgroup path or mount path that
// is relative or holds ".." gives nothing, and so does a cgroup that is not
// below a mount's root. Each directory is listed once. Empty where neither
// file names a memory cgroup.
struct cgroupDirectory {
  std::string path;
  int version;
};
std::vector<cgroupDirectory> memoryCgroupDirectories(const std::string& cgroupPath,
                                                     const std::string& mountinfoPath);

// Every limit that can be read now: MemAvailable, then the room under each
// enclosing memory cgroup (hierarchy by hierarchy in mount order, each
// innermost first). Each file is read below `root`:
// root + "/proc/meminfo", root + "/proc/self/cgroup",
// root + "/proc/self/mountinfo", and each cgroup directory as root + its
// mount point + its path; a limit's source names the file or directory as
// read; nothing outside root is read. root "" is the running system; tests
// give a fixture tree. Empty
// where none can be read (other platforms). Cost: a handful of small reads.
std::vector<memoryLimit> memoryLimitsNow(const std::string& root = "");
