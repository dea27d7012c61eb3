#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// How the kernel writes its text files (/proc, cgroup), in one place: the
// readers, and the tests that check them, take fields and numbers by these
// rules alone. A number is exactly what the kernel writes or nothing: a NUL,
// a sign, a unit, a "\r" or "\v" is no number. Pure; none throws but for
// std::bad_alloc; each is linear in its text.

namespace spans {

// Splits at `separator`, every piece kept, as the kernel writes each
// separator once: "a::b" gives {"a", "", "b"}, "" gives {""}. The pieces
// view `text`.
std::vector<std::string_view> splitAt(std::string_view text, char separator);

// Text that is one unsigned decimal number, at least one digit, then at
// most trailing blanks (space, tab, newline): a number file ("4096\n") or
// one field of a line. Nothing when it does not fit in 64 bits; "max" is no
// number.
std::optional<std::uint64_t> parseKernelNumber(std::string_view text);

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

}  // namespace spans
