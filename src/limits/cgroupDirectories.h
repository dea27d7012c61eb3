#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Which memory cgroup directories constrain this process, from its
// /proc/self/cgroup and /proc/self/mountinfo. Both files are untrusted
// input (kernelFile.h): a line that is not exactly what the kernel writes
// is skipped and changes nothing else.

// The kernel never writes a cgroup path of PATH_MAX (4096) bytes or more in
// /proc/self/cgroup (the read fails instead); a longer one gives nothing.
inline constexpr std::size_t kMaxCgroupPathBytes = 4095;

// At most this many directories are listed, whatever the files say. A path
// of kMaxCgroupPathBytes has at most 2047 components ("/a" repeated), so one
// mount's chain, its mount point included, is at most 2048 directories: the
// bound holds two whole chains, a cgroup2 hierarchy and a v1 memory
// hierarchy at the deepest the kernel writes. Only mounts stacked or
// repeated beyond those (a delegated namespace may show hundreds) meet it.
inline constexpr std::size_t kMaxCgroupDirectories = 2 * 2048;

struct cgroupDirectory {
  std::string path;
  int version;  // 1 or 2
};

// The memory cgroup directories that constrain this process, with their
// version: for each cgroup2 mount and each cgroup mount with the memory
// controller, in mount order, the process's cgroup seen through it (the
// mount point plus the part of the cgroup path below the mount's root),
// then each ancestor up to the mount point, innermost first. A mount whose
// root the cgroup is not below (component by component: "/a/bc" is not
// below "/a/b") gives nothing. Escapes in the mount fields are decoded
// (kernelPath.h). Each path is absolute and plain: no "..", ".", empty
// component or NUL, so that joined below a root it stays below it; a cgroup
// or mount path that is relative or holds ".." gives nothing. Each
// directory is listed once for each version (a v1 memory mount over a
// cgroup2 mount shows v1's files at the same path: both are listed). No
// more than kMaxCgroupDirectories are listed: where a mount's new
// directories would pass the bound, those nearest its mount point are kept
// and the innermost ones dropped (the limits a container runtime or a
// delegating parent sets are near the mount), still innermost first, and no
// further mount line is read. Empty where neither file names a memory
// cgroup. Cost: for each mount line, linear in its length and in the cgroup
// path's; a line that meets a directory already listed skips, in one step,
// every ancestor listed with it.
std::vector<cgroupDirectory> memoryCgroupDirectories(const std::string& cgroupPath,
                                                     const std::string& mountinfoPath);
