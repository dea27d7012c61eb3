#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Which memory cgroup directories constrain this process, from its
// /proc/self/cgroup and /proc/self/mountinfo. Both files are untrusted
// input (kernelFile.h): a line that is not exactly what the kernel writes
// is skipped and changes nothing else.

// At most this many directories are listed, whatever the files say: a
// real system nests a few levels deep, but a delegated cgroup namespace
// may nest two thousand, stacked under as many mounts.
inline constexpr std::size_t kMaxCgroupDirectories = 256;

// The kernel never writes a cgroup path of PATH_MAX (4096) bytes or more in
// /proc/self/cgroup (the read fails instead); a longer one gives nothing.
inline constexpr std::size_t kMaxCgroupPathBytes = 4095;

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
// directory is listed once, and no more than kMaxCgroupDirectories: the
// listing stops there. Empty where neither file names a memory cgroup.
// Cost: for each mount line, linear in its length and in the cgroup
// path's; a line that meets a directory already listed skips, in one step,
// every ancestor listed with it.
std::vector<cgroupDirectory> memoryCgroupDirectories(const std::string& cgroupPath,
                                                     const std::string& mountinfoPath);
