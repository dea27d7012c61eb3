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

// The whole text of the regular file at `path`, NUL bytes included. Nothing
// when it cannot be opened, is not a regular file (a FIFO, a device, a
// directory: never blocks on one), cannot be read, holds more than
// kMaxKernelFileBytes, or `path` holds a NUL (which would name another file).
// Never throws but for std::bad_alloc. Cost: one open, fstat and a few reads.
std::optional<std::string> readKernelFile(const std::string& path);
