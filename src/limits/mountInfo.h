#pragma once

#include <cstddef>
#include <cstdint>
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
  std::uint64_t mountId;
  std::uint64_t parentId;       // the mount this one is mounted on
  std::string_view root;        // escapes not decoded
  std::string_view mountPoint;  // escapes not decoded
  std::string_view fileSystemType;
  std::string_view source;  // may be empty
  std::string_view superOptions;
};

// The fields of one line (without its newline), viewing `line`. Nothing
// unless it has the kernel's shape: both ids parseKernelDecimal numbers,
// every field before the "-" and the file system type and super options
// non-empty, exactly three fields after the "-". Linear in the line's
// length.
std::optional<mountInfoLine> parseMountInfoLine(std::string_view line);

// The kernel never writes a cgroup path of PATH_MAX (4096) bytes or more in
// /proc/self/cgroup (the read fails instead); a longer one gives nothing.
inline constexpr std::size_t kMaxCgroupPathBytes = 4095;

// The process's memory cgroup of one version as one mount shows it: from
// mountPoint one level down for each of `below` to the process's cgroup,
// as far as walkDepth.
struct cgroupView {
  int version;                          // 2: cgroup2; 1: cgroup with the memory controller
  std::vector<std::string> mountPoint;  // components, escapes decoded
  std::vector<std::string> below;       // the cgroup path's components below the mount's root
  // How many of `below` the walk may enter: below.size(), or fewer where a
  // mount that shows no such level of the cgroup hides the next one.
  std::size_t walkDepth;
};

// For each version the process has a memory cgroup in, the one mount that
// shows it, found as the kernel's path walk finds what a path shows; the
// views in mountinfo order of their mounts. Empty where either file cannot
// be read whole or names no memory cgroup.
//
// The cgroup: in /proc/self/cgroup the last good "0::<path>" line for v2,
// and for v1 the last good "<id>:<controllers>:<path>" line whose id is a
// parseKernelDecimal of 1 or more and whose controllers include "memory";
// a path over kMaxCgroupPathBytes, or not an absolutePathComponents path
// (kernelText.h), makes a line bad.
//
// The mounts: a mountinfo line counts where parseMountInfoLine takes it,
// its root unescapes (unescapeMountField) and its mount point is an
// absolutePathComponents path; a line whose mount id an earlier counted
// line had, or over kMaxKernelLineBytes, is skipped. The lines make a tree
// by their parent ids, whatever their order: the kernel lists a moved mount
// where it was, and reuses ids. A mount whose parent is not listed (or is
// itself) hangs from the one mount outside the list, which holds the
// process's root: every unlisted id is taken as that mount, as a
// consistent read names one. Where a mount hangs from it at a point other
// than "/", the root is a directory of that mount (a chroot into a
// directory that is no mount); else the last listed mount hung from it at
// "/" is the root mount. Walking a path from the root, the kernel crosses,
// at each point it looks up (not at "/" itself, so a mount stacked on the
// root is never entered, and the root mount shows its own files), into the
// mount there whose parent is the mount it is in, and on into one mounted
// on that at the same point (the last listed, should two share a parent and
// a point, which kernels no longer make). So a mount shows its files at its
// mount point when that walk ends in it: the root mount, or one stacked on,
// or hanging below, a mount that is itself reached so, with no other mount
// of that parent at a point on the way, and no mount stacked on it; a mount
// point outside its parent's is reached nowhere, nor is a cycle of
// parents. Every counted line takes part, whatever its file system and
// root: one rooted outside the cgroup namespace ("/.."), or at no path
// (nsfs's "net:[...]"), hides what is under it.
//
// Of the mounts of a version (cgroup2; cgroup with "memory" among its
// super options) that show their files and whose root is at or above the
// cgroup path, component by component, the one with the shortest root,
// which shows the most of the chain; among equals, the last listed. Its
// walk down the cgroup path crosses, as the kernel's does, into the top of
// the stack at a level where a mount hangs from the mount the walk is in,
// and goes on where that is a mount of the version rooted at the cgroup
// path so far (a container's cgroup bound onto itself), which shows the
// same cgroup there; any other stops the walk above that level
// (walkDepth), as the files there are another's.
//
// Cost: linear in the two files' lengths, of any size; memory linear in
// the mount points'.
std::vector<cgroupView> memoryCgroupViews(const std::string& cgroupPath,
                                          const std::string& mountinfoPath);

}  // namespace spans
