/*
 * Cuts a mount line into fields that view the caller's text, which must outlive the result. The
 * whole-line parser finds the "-" first and counts from it; the head parser stops after five
 * fields and never looks for it.
 */
#include "limits/mountInfo.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "limits/kernelText.h"

namespace spans {

std::optional<mountInfoLine> parseMountInfoLine(std::string_view line) {
  const std::vector<std::string_view> f = splitAt(line, ' ');
  // Six fields, then the optional ones up to the "-", then three.
  std::size_t dash = 6;
  while (dash < f.size() && f[dash] != "-") ++dash;
  const auto empty = [](std::string_view field) { return field.empty(); };
  // This also covers a missing "-", where `dash` ends at or past the size, and being tested first
  // it keeps the reads after it in range. With one optional field the "-" is at 7 and the line has
  // 11 fields.
  if (dash + 4 != f.size() ||
      std::any_of(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(dash), empty) ||
      f[dash + 1].empty() || f[dash + 3].empty()) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> id = parseKernelDecimal(f[0]);
  const std::optional<std::uint64_t> parent = parseKernelDecimal(f[1]);
  if (!id || !parent) return std::nullopt;
  return mountInfoLine{*id, *parent, f[3], f[4], f[dash + 1], f[dash + 2], f[dash + 3]};
}

std::optional<mountInfoLine> parseMountInfoHead(std::string_view cut) {
  // The first five fields, each non-empty and ended by a space.
  std::string_view f[5];
  for (std::string_view& field : f) {
    const std::size_t end = cut.find(' ');
    // Without a space after it, a field may itself be cut: "/mnt2" could be the start of "/mnt25".
    if (end == 0 || end == std::string_view::npos) return std::nullopt;
    field = cut.substr(0, end);
    cut.remove_prefix(end + 1);
  }
  const std::optional<std::uint64_t> id = parseKernelDecimal(f[0]);
  const std::optional<std::uint64_t> parent = parseKernelDecimal(f[1]);
  if (!id || !parent) return std::nullopt;
  return mountInfoLine{*id, *parent, f[3], f[4], {}, {}, {}};
}

}  // namespace spans
