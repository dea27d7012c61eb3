/*
 * Asks GlobalMemoryStatusEx, which fails unless dwLength is set beforehand.
 */
#include <windows.h>

#include "limits/physicalMemory.h"

std::uint64_t physicalMemoryBytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}
