#pragma once

#include <regex>
#include <string>

#include "driver/reportFormats.h"

// The line a report format gives, as a pattern: "%lf" becomes a figure with
// six decimals, negative ones included, captured.
inline std::string linePattern(const std::string& format) {
  std::string pattern;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 3, "%lf") == 0) {
      pattern += "(-?[0-9]+\\.[0-9]{6})";
      i += 2;
    } else if (std::string(".^$|()[]{}*+?\\").find(format[i]) != std::string::npos) {
      pattern += std::string("\\") + format[i];
    } else {
      pattern += format[i];
    }
  }
  return pattern;
}

// The three report lines of one run, in order; each figure is captured.
inline const std::regex kReportLines(linePattern(spans::kInputLine) +
                                     linePattern(spans::kBackwardScanLine) +
                                     linePattern(spans::kStackPassLine));
