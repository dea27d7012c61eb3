#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spans {

// One line of /proc/self/mountinfo, as the kernel writes it:
//   "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue"
// mount id, parent id, major:minor, root, mount point, mount options, zero
// or more optional fields, a lone "-", file system type, mount source and
// super options, each after exactly one space. A space inside a field is
// escaped, so an empty field is nothing between two spaces: "- cgroup2  rw"
// has an empty mount source.
struct mountInfoLine {
  std::string_view root;        // escapes not decoded
  std::string_view mountPoint;  // escapes not decoded
  std::string_view fileSystemType;
  std::string_view source;  // may be empty
  std::string_view superOptions;
};

// The fields of one line (without its newline), viewing `line`. Nothing
// unless it has the kernel's shape: every field before the "-" and the
// file system type and super options non-empty, exactly three fields after
// the "-". Linear in the line's length.
std::optional<mountInfoLine> parseMountInfoLine(std::string_view line);

// The kernel never writes a cgroup path of PATH_MAX (4096) bytes or more in
// /proc/self/cgroup (the read fails instead); a longer one gives nothing.
inline constexpr std::size_t kMaxCgroupPathBytes = 4095;

// The process's memory cgroup of one version as one mount shows it: from
// mountPoint one level down for each of `below` to the process's cgroup.
struct cgroupView {
  int version;                          // 2: cgroup2; 1: cgroup with the memory controller
  std::vector<std::string> mountPoint;  // components, escapes decoded
  std::vector<std::string> below;       // the cgroup path's components below the mount's root
};

// For each version the process has a memory cgroup in (the last good
// "0::<path>" line for v2, the last good line whose controllers include
// "memory" for v1; a path over kMaxCgroupPathBytes is none), the one mount
// it is read through, in mountinfo order. Of that version's mounts whose
// root is at or above the cgroup path, component by component, only those
// still visible count: no good line after it, of any file system, mounts
// at or above its mount point. Of those, the one with the shortest root,
// which shows the most of the chain; among equals, the last listed. Paths
// are taken by absolutePathComponents (kernelText.h); a line of either
// file that is not what the kernel writes is skipped. Empty where either
// file cannot be read whole or names no memory cgroup. Cost: linear in the
// two files' lengths, of any size; memory linear in the mount points'.
std::vector<cgroupView> memoryCgroupViews(const std::string& cgroupPath,
                                          const std::string& mountinfoPath);

}  // namespace spans
