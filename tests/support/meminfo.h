#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

// One "<key>: <n> kB" line of /proc/meminfo, in bytes, read here rather
// than by the program's own reader, so that tests can hold that reader to
// it. Nothing where the line is missing or not in kB.
inline std::optional<std::uint64_t> meminfoBytes(const std::string& key) {
  std::ifstream meminfo("/proc/meminfo");
  for (std::string line; std::getline(meminfo, line);) {
    std::istringstream fields(line);
    std::string name;
    std::uint64_t kib = 0;
    std::string unit;
    if (fields >> name >> kib >> unit && name == key + ":" && unit == "kB") return kib * 1024;
  }
  return std::nullopt;
}
