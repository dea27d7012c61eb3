#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Paths as /proc/self/cgroup and /proc/self/mountinfo give them. The memory
// check joins them below a root of its own, so each is taken apart first:
// a path that could lead anywhere else than where it says is refused.

namespace spans {

// A mountinfo field with the kernel's escapes decoded: it writes a space,
// tab, newline or backslash in a path as a backslash and three octal digits
// (\040, \011, \012, \134). Nothing when a backslash is not followed by
// three octal digits naming a byte (up to \377): the kernel writes no other
// form. A decoded NUL stays, for absolutePathComponents to refuse.
// Linear in the field's length.
std::optional<std::string> unescapeMountField(std::string_view field);

// The components of an absolute path, empty ones ("//") and "." left out:
// "/a//b/." gives {"a", "b"}, "/" gives {}. Nothing for a relative path, a
// ".." anywhere (a cgroup namespace shows "/.." for cgroups outside its
// root: they are not below any mount this process sees), or a NUL.
// Linear in the path's length.
std::optional<std::vector<std::string>> absolutePathComponents(std::string_view path);

}  // namespace spans
