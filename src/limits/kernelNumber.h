#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the kernel writes a number in its memory files, in one place: the
// readers, and the tests that check them, take numbers by these rules
// alone. Each gives nothing for text that is not exactly such a number; a
// NUL, a sign, a unit, a "\r" or "\v" is no number. None throws but for
// std::bad_alloc; each is linear in its text.

// Text that is one unsigned decimal number, at least one digit, then at
// most trailing blanks (space, tab, newline): a number file ("4096\n") or
// one field of a line. Nothing when it does not fit in 64 bits.
std::optional<std::uint64_t> parseKernelNumber(std::string_view text);

// The number in the file at `path` (readKernelFile, kernelFile.h), by
// parseKernelNumber. "max" is no number. Cost: one small read.
std::optional<std::uint64_t> readKernelNumber(const std::string& path);

// /proc/meminfo: the first line whose first field is `key` followed by a
// colon ("MemAvailable:   12582912 kB"), in bytes. The line's fields are
// separated by runs of spaces or tabs; it must have exactly three, the last
// "kB". Nothing where that first line is malformed, there is none, or the
// bytes do not fit in 64 bits.
std::optional<std::uint64_t> meminfoBytes(std::string_view meminfoText, std::string_view key);

// A cgroup memory.stat: the first line that begins with `key` and one
// space ("inactive_file 8589934592"), its value by parseKernelNumber.
// Nothing where that first line is malformed or there is none; a longer
// key ("inactive_file_x") is another key.
std::optional<std::uint64_t> memoryStatNumber(std::string_view statText, std::string_view key);
