#pragma once

#include <regex>

// The three report lines of one run, in order, each with six decimals.
inline const std::regex kReportLines(
    "Potrebno za ulaz: -?[0-9]+\\.[0-9]{6}s\n"
    "Neoptimizovano vrijeme: -?[0-9]+\\.[0-9]{6}s\n"
    "Optimizovano vrijeme: -?[0-9]+\\.[0-9]{6}s\n");
