#pragma once

#include <optional>
#include <string_view>

// One line of /proc/self/mountinfo, as the kernel writes it:
//   "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue"
// mount id, parent id, major:minor, root, mount point, mount options, zero
// or more optional fields, a lone "-", then file system type, mount
// source and super options. Every field is separated by exactly one
// space; a space inside a field is escaped (\040, kernelPath.h), so the
// kernel writes an empty field as nothing between two spaces: an empty
// mount source ("- cgroup2  rw") is a field, not a missing one.
struct mountInfoLine {
  std::string_view root;        // escapes not decoded
  std::string_view mountPoint;  // escapes not decoded
  std::string_view fileSystemType;
  std::string_view source;  // may be empty
  std::string_view superOptions;
};

// The fields of one line (without its newline), viewing `line`. Nothing
// unless it has the kernel's shape: every field before the "-" and the
// file system type and super options non-empty, exactly three fields after
// the "-". Linear in the line's length.
std::optional<mountInfoLine> parseMountInfoLine(std::string_view line);
