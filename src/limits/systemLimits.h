#pragma once

#include <vector>

#include "limits/memoryLimit.h"

// Every limit this platform reports on the memory the process may still
// take, in the order they are checked, installed memory left out
// (physicalMemory.h). One reader per platform, chosen by the build:
//   POSIX (systemLimits_posix.cpp): memoryLimitsNow(), the running system's
//     /proc/meminfo and memory cgroups; nothing where there is no /proc.
//   Windows (systemLimits_windows.cpp): windowsMemoryLimits of
//     readWindowsMemoryFigures() (windowsMemoryReader.h): available
//     physical memory, commit left, the innermost job object's limits.
// Empty where nothing can be read. Cost: a handful of small reads or calls.
std::vector<memoryLimit> systemMemoryLimits();
