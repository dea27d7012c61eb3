#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

// The whole of a file's bytes, read plainly (no size cap, no
// non-blocking open): for files a test made or the program wrote, not for
// the untrusted ones the readers take. Nothing where it cannot be opened.
inline std::optional<std::string> fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}
