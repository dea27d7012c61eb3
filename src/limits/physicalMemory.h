#pragma once

#include <cstdint>

// Bytes of memory installed in the machine, not what is free now: a run
// that needs more than this can never run here, whatever else it waits for.
// POSIX: sysconf _SC_PHYS_PAGES times the page size (MemTotal on Linux);
// Windows: GlobalMemoryStatusEx's ullTotalPhys. 0 where the platform
// reports nothing. Cost: one or two system calls.
std::uint64_t physicalMemoryBytes();
