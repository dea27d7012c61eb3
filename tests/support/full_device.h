#pragma once

#include <cstdio>

// Why no stream that always fails to write can be had here, or nullptr
// where /dev/full is one: every write to it fails with ENOSPC. Windows has
// none, and wine hands the name to the host as a file it may write to.
// For GTEST_SKIP.
inline const char* fullDeviceUnsupported() {
  std::FILE* const full = std::fopen("/dev/full", "w");
  if (full == nullptr) return "no /dev/full on this system";
  const bool fails = std::fputc('x', full) == EOF || std::fflush(full) != 0;
  std::fclose(full);
  return fails ? nullptr : "writes to /dev/full succeed here: no stream that always fails";
}
