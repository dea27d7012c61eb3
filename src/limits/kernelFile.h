#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The files the limits are read from (/proc, cgroup) come from the process's
// environment, which can put anything there: only regular files are read
// (a FIFO or a device gives nothing, at once, unread), a path with a NUL
// opens nothing (the system would take it only up to the NUL), and
// nothing throws but std::bad_alloc (and what a caller's onLine throws).
// POSIX only.

namespace spans {

// The kernel writes a limit or a meminfo in a few kilobytes.
inline constexpr std::size_t kMaxKernelFileBytes = std::size_t{4} << 20;
// No mountinfo line a system mounts comes near this: two paths of at most
// 4095 bytes, four a byte where escaped, and the options. Only a mount with
// enormous super options (an overlay of hundreds of long lower directories)
// could pass it, and its line is given cut to this length: the fields the
// kernel writes before the options, the ids, root and mount point, are
// still whole in it (parseMountInfoHead).
inline constexpr std::size_t kMaxKernelLineBytes = std::size_t{1} << 20;

// The whole text of the file at `path`, symlinks followed (/proc/self is
// one). Nothing when it cannot be opened or read or holds more than
// kMaxKernelFileBytes. Cost: one open and a few reads.
std::optional<std::string> readKernelFile(const std::string& path);

// Each line of the file at `path` in order, without its newline (a last
// line without one too), to `onLine` with `cut` false; a line over
// kMaxKernelLineBytes comes as its first kMaxKernelLineBytes bytes, `cut`
// true. False where the file cannot be opened or a read fails: the caller
// drops what it got. Cost: linear in the file's length, of any size;
// memory for one line up to the bound.
bool readKernelLines(const std::string& path,
                     const std::function<void(std::string_view line, bool cut)>& onLine);

// An open directory, which descends one component at a time, never
// through a symlink, so that a descent from a system directory
// (machineLimits.h) stays below it. Like any open, each step enters
// whatever is mounted on the directory: which mount's files it reads is
// for the caller to know (memoryCgroupViews).
class kernelDirectory {
 public:
  // The directory at `path` ("" is "/"), symlinks followed: the caller's
  // system directory. Cost: one open.
  explicit kernelDirectory(const std::string& path);
  ~kernelDirectory();
  kernelDirectory(const kernelDirectory&) = delete;
  kernelDirectory& operator=(const kernelDirectory&) = delete;

  // False once any open failed: then it reads nothing.
  bool open() const { return fd_ >= 0; }
  // Becomes its subdirectory `component` (no "/", not ".."), or none
  // where that is no directory or a symlink. Cost: one open.
  void enter(const std::string& component);
  // The file `file` in it, as readKernelFile, but never through a symlink.
  std::optional<std::string> read(const char* file) const;

 private:
  int fd_;
};

}  // namespace spans
