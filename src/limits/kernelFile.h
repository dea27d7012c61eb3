#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The files the memory check reads (/proc, cgroup) come from whatever
// environment the process runs in: a container, an emulated /proc or a
// fixture tree can put anything there, a FIFO or a device included. So they
// are read as untrusted input.

// The kernel writes these files in a few kilobytes; a mountinfo with
// thousands of mounts stays well below this.
inline constexpr std::size_t kMaxKernelFileBytes = std::size_t{4} << 20;

// The whole text of the file at `path`, NUL bytes included. Nothing when it
// cannot be opened or read (a directory), holds more than
// kMaxKernelFileBytes (a device such as /dev/zero stops there), or `path`
// holds a NUL (which would name another file). A FIFO is opened without
// waiting for a writer and read as far as it holds anything.
// Nothing for every path on Windows, which has no such files
// (kernelFile_windows.cpp; the POSIX reader is kernelFile_posix.cpp).
// Never throws but for std::bad_alloc. Cost: one open and a few reads.
std::optional<std::string> readKernelFile(const std::string& path);
