#pragma once

#include <cstdio>

// Why no stream that always fails to write can be had here, or nullptr
// where /dev/full is one: a byte written to it and flushed fails. Windows
// has no such device, and there "/dev/full" names at most an ordinary file
// (wine hands it to the host's device, whose writes fail). For GTEST_SKIP.
inline const char* fullDeviceUnsupported() {
  std::FILE* const full = std::fopen("/dev/full", "w");
  if (full == nullptr) return "no /dev/full on this system";
  const bool fails = std::fputc('x', full) == EOF || std::fflush(full) != 0;
  std::fclose(full);
  return fails ? nullptr : "writes to /dev/full succeed here: no stream that always fails";
}
