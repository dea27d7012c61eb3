#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "file_text.h"
#include "limits/kernelText.h"

// One "<key>: <n> kB" line of this system's /proc/meminfo, in bytes, by the
// program's own rule for such a line (meminfoBytes), so that no test reads
// the file otherwise than the program does. Nothing where the line is
// missing or malformed.
inline std::optional<std::uint64_t> systemMeminfoBytes(const std::string& key) {
  const std::optional<std::string> text = fileText("/proc/meminfo");
  return text ? spans::meminfoBytes(*text, key) : std::nullopt;
}
