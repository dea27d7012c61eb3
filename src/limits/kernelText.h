#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the kernel writes its text files (/proc, cgroup), in one place: the
// readers, and the tests that check them, go by these rules alone. Each
// gives nothing for text that breaks the rule it states; where a rule
// takes more than the kernel writes (padding, escapes, path forms), it
// says so. Pure; none throws but std::bad_alloc; each is linear in its
// text.

namespace spans {

// Splits at `separator`, every piece kept, as the kernel writes each
// separator once: "a::b" gives {"a", "", "b"}, "" gives {""}. The pieces
// view `text`.
std::vector<std::string_view> splitAt(std::string_view text, char separator);

// One unsigned decimal number that fits in 64 bits, then at most blanks
// (space, tab, newline): a number file ("4096\n") or a field. A NUL, a
// sign, a unit, "max", a "\r" or "\v" is no number.
std::optional<std::uint64_t> parseKernelNumber(std::string_view text);

// A field the kernel writes with %d or %u, such as a mount id or a cgroup
// hierarchy id: decimal digits alone, no sign, blank or leading zero ("0"
// itself aside), that fit in 64 bits.
std::optional<std::uint64_t> parseKernelDecimal(std::string_view field);

// /proc/meminfo: the first line whose first field is `key` and a colon
// ("MemAvailable:   12582912 kB"), in bytes. Its fields are separated by
// runs of spaces or tabs; it must have three, the last "kB". Nothing where
// that line is malformed, there is none, or the bytes overflow.
std::optional<std::uint64_t> meminfoBytes(std::string_view meminfoText, std::string_view key);

// A cgroup memory.stat: the first line that begins with `key` and one
// space ("inactive_file 8589934592"), its value a parseKernelNumber.
// Nothing where that line is malformed or there is none.
std::optional<std::uint64_t> memoryStatNumber(std::string_view statText, std::string_view key);

// A mountinfo field with the kernel's escapes decoded: a space, tab,
// newline or backslash in a path is written as three octal digits (\040,
// \011, \012, \134). Any byte so written is taken, though the kernel
// escapes only those four. Nothing when a backslash is not followed by
// three octal digits of at most \377. A decoded NUL stays, for
// absolutePathComponents to refuse.
std::optional<std::string> unescapeMountField(std::string_view field);

// The components of an absolute path, empty ones and "." left out:
// "/a//b/." gives {"a", "b"}, "/" gives {}. Nothing for a relative path, a
// ".." anywhere (a cgroup namespace shows "/.." for cgroups outside it), or
// a NUL: joined below a directory, the components stay below it.
std::optional<std::vector<std::string>> absolutePathComponents(std::string_view path);

}  // namespace spans
