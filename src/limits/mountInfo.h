#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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
  std::string_view source;  // the mount source (a device, or any word); may be empty
  std::string_view superOptions;
};

// The fields of one line (without its newline), viewing `line`. Nothing
// unless it has the kernel's shape: both ids parseKernelDecimal numbers,
// every field before the "-" and the file system type and super options
// non-empty, exactly three fields after the "-". Linear in the line's
// length.
std::optional<mountInfoLine> parseMountInfoLine(std::string_view line);

// The fields a line cut short still holds (readKernelLines): the ids, root
// and mount point, which the kernel writes first, as parseMountInfoLine
// takes them, the mount point followed by a space, as the line went on.
// The file system type, mount source and super options are not read, and
// empty: a mount of no file system a reader looks for. Nothing where the
// head has not that shape. Cost: linear in the head's length, not the
// line's.
std::optional<mountInfoLine> parseMountInfoHead(std::string_view cut);

}  // namespace spans
