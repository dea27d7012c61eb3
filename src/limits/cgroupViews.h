#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace spans {

// The kernel never writes a cgroup path of PATH_MAX (4096) bytes or more in
// /proc/self/cgroup (the read fails instead); a longer one gives nothing.
inline constexpr std::size_t kMaxCgroupPathBytes = 4095;

// The process's memory cgroup of one version as one mount shows it: from
// mountPoint one level down for each component of pathBelowRoot to the
// process's cgroup, as far as levelsShown. Reading its limits descends
// those levels (cgroupRooms).
struct cgroupView {
  int version;                             // 2: cgroup2; 1: cgroup with the memory controller
  std::vector<std::string> mountPoint;     // components, escapes decoded
  std::vector<std::string> pathBelowRoot;  // the cgroup path's components below the mount's root
  // How many of pathBelowRoot show this cgroup's files: all, or fewer
  // where a mount that shows no such level of the cgroup hides the next.
  std::size_t levelsShown;
};

// For each version the process has a memory cgroup in, the one mount that
// shows it, found as the kernel's path walk finds what a path shows
// (mountWalk); the views in mountinfo order of their mounts. Empty where
// the cgroup file cannot be read (readKernelFile) or gives no memory
// cgroup, or mountinfo cannot be read to its end.
//
// The cgroup: in /proc/self/cgroup the last good "0::<path>" line for v2,
// and for v1 the last good "<id>:<controllers>:<path>" line whose id is a
// parseKernelDecimal of 1 or more and whose controllers include "memory";
// a path over kMaxCgroupPathBytes, or not an absolutePathComponents path
// (kernelText.h), makes a line bad.
//
// The mounts: a mountinfo line counts where parseMountInfoLine takes it
// (a line over kMaxKernelLineBytes: parseMountInfoHead takes its head, a
// mount of no version), its root unescapes (unescapeMountField) and its
// mount point is an absolutePathComponents path; a line whose mount id an
// earlier counted line had is skipped. Every counted line takes part in
// the walk, whatever its file system and root: one rooted outside the
// cgroup namespace ("/.."), or at no path (nsfs's "net:[...]"), hides
// what is under it.
//
// Of the mounts of a version (cgroup2; cgroup with "memory" among its
// super options) that show their files and whose root is at or above the
// cgroup path, component by component, the one with the shortest root,
// which shows the most of the chain; among equals, the last listed. The
// walk goes on from its mount point down the cgroup path, crossing, as
// the kernel's does, into the top of the stack at a level where a mount
// hangs from the mount the walk is in, and goes on where that is a mount
// of the version rooted at the cgroup path so far (a container's cgroup
// bound onto itself), which shows the same cgroup there; any other stops
// the walk above that level (levelsShown), as the files there are
// another's.
//
// Cost: linear in the two files' lengths, mountinfo of any size; memory
// linear in the mount points', and one line of mountinfo.
std::vector<cgroupView> memoryCgroupViews(const std::string& cgroupPath,
                                          const std::string& mountinfoPath);

}  // namespace spans
