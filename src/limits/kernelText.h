#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the kernel writes its text files (/proc, cgroup), in one place: the
// readers, and the tests that check them, take fields, numbers and paths
// by these rules alone. Each gives nothing for text that is not exactly
// what the kernel writes. Pure; none throws but for std::bad_alloc; each is
// linear in its text.

namespace spans {

// Splits at `separator`, every piece kept, as the kernel writes each
// separator once: "a::b" gives {"a", "", "b"}, "" gives {""}. The pieces
// view `text`.
std::vector<std::string_view> splitAt(std::string_view text, char separator);

// One unsigned decimal number, at least one digit, then at most trailing
// blanks (space, tab, newline): a number file ("4096\n") or one field of a
// line. A NUL, a sign, a unit, "max", a "\r" or "\v" is no number, nor is
// one that does not fit in 64 bits.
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

// A mountinfo field with the kernel's escapes decoded: it writes a space,
// tab, newline or backslash in a path as a backslash and three octal digits
// (\040, \011, \012, \134). Nothing when a backslash is not followed by
// three octal digits naming a byte (up to \377). A decoded NUL stays, for
// absolutePathComponents to refuse.
std::optional<std::string> unescapeMountField(std::string_view field);

// The components of an absolute path, empty ones ("//") and "." left out:
// "/a//b/." gives {"a", "b"}, "/" gives {}. Nothing for a relative path, a
// ".." anywhere (a cgroup namespace shows "/.." for cgroups outside its
// root: they are not below any mount this process sees), or a NUL: joined
// below a root, the components stay below it.
std::optional<std::vector<std::string>> absolutePathComponents(std::string_view path);

}  // namespace spans
