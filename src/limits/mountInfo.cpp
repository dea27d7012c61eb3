#include "limits/mountInfo.h"

#include <vector>

#include "limits/kernelText.h"

std::optional<mountInfoLine> parseMountInfoLine(std::string_view line) {
  const std::vector<std::string_view> f = splitAt(line, ' ');
  // Six fields, then the optional ones up to the "-".
  std::size_t dash = 6;
  while (dash < f.size() && f[dash] != "-") ++dash;
  if (dash + 4 != f.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < dash; ++i) {
    if (f[i].empty()) return std::nullopt;
  }
  if (f[dash + 1].empty() || f[dash + 3].empty()) {
    return std::nullopt;
  }
  return mountInfoLine{f[3], f[4], f[dash + 1], f[dash + 2], f[dash + 3]};
}
