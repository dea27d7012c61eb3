#pragma once

#include <cstdio>
#include <regex>
#include <string>

#include "full_size_need.h"

// Which case a program test checked, in its output.
inline void checked(const std::string& what) { std::printf("checked: %s\n", what.c_str()); }

// `text` with every regular-expression character escaped.
inline std::string escaped(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// The memory refusal of a full-size run naming one limit; its figure moves
// as the machine does.
inline std::regex memoryRefusalBy(const std::string& name) {
  return std::regex("temperature-spans: cannot allocate the temperature and result arrays: " +
                    std::to_string(kFullSizeNeed) + " bytes needed, [0-9]+ available \\(" +
                    escaped(name) + "\\)\n");
}
